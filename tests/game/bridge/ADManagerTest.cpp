#include "bridge/ADManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "BridgeTest.h"

namespace {

using bridgetest::BridgeTest;

// What the callbacks heard: each outcome and whether it came on the test's (main) thread.
struct Heard {
  std::vector<bool> outcomes;
  bool offMainThread = false;
};

ADManager::VideoCallback RecordInto(Heard* heard) {
  const std::thread::id main = std::this_thread::get_id();
  return [heard, main](bool watched) {
    heard->outcomes.push_back(watched);
    if (std::this_thread::get_id() != main) heard->offMainThread = true;
  };
}

class ADManagerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ADManager::ResetForTest();
  }
  void TearDown() override {
    ADManager::ResetForTest();
    BridgeTest::TearDown();
  }

  // The ad class with a video ready or not; each play counts, and answers nothing by itself.
  void DefineAdClass(bool ready) {
    ASSERT_TRUE(side_->define(build::kJavaAdClass, ADManager::kCanPlayMethod, "()Z",
                              [ready](int) { return ready; }));
    ASSERT_TRUE(side_->define(build::kJavaAdClass, ADManager::kPlayMethod, "()V", [this](int) {
      ++m_plays;
      return false;
    }));
  }

  // The Java side's outcome, sent from its worker thread through the registered native.
  void AnswerFromJava(bool watched) {
    side_->answerLater(build::kJavaAdClass, ADManager::kResultNative, watched, 0.0);
  }

  int m_plays = 0;
};

TEST_F(ADManagerTest, TwoOutcomesForOneVideoReachTheCallbackOnceOnTheMainThread) {
  DefineAdClass(true);
  ASSERT_TRUE(ADManager::GetInstance()->Create());
  Heard heard;
  ASSERT_TRUE(ADManager::GetInstance()->PlayVideoAd(RecordInto(&heard)));
  EXPECT_EQ(m_plays, 1);

  AnswerFromJava(true);
  StepUntil([&] { return !heard.outcomes.empty(); });
  // A second, late outcome from another thread of the process, through the native entry itself.
  std::thread([] { ADManager::OnPlayVideoAdResult(false); }).join();
  step(3);

  EXPECT_EQ(heard.outcomes, std::vector<bool>{true});
  EXPECT_FALSE(heard.offMainThread);
  EXPECT_FALSE(ADManager::GetInstance()->HasPendingCallback());
}

TEST_F(ADManagerTest, ANewVideoReplacesThePendingCallback) {
  DefineAdClass(true);
  ASSERT_TRUE(ADManager::GetInstance()->Create());
  Heard first;
  Heard second;
  ASSERT_TRUE(ADManager::GetInstance()->PlayVideoAd(RecordInto(&first)));
  ASSERT_TRUE(ADManager::GetInstance()->PlayVideoAd(RecordInto(&second)));

  AnswerFromJava(false);
  StepUntil([&] { return !second.outcomes.empty(); });

  EXPECT_TRUE(first.outcomes.empty());
  EXPECT_EQ(second.outcomes, std::vector<bool>{false}) << "a skipped video earns nothing";
  EXPECT_EQ(m_plays, 2);
}

TEST_F(ADManagerTest, NoVideoIsAskedForWithoutAReadyVideoOrACallback) {
  Heard heard;
  // No ad class at all, then one without a ready video, then a ready one with an empty callback.
  EXPECT_FALSE(ADManager::GetInstance()->GetCanPlayVideoAd());
  EXPECT_FALSE(ADManager::GetInstance()->PlayVideoAd(RecordInto(&heard)));
  DefineAdClass(false);
  EXPECT_FALSE(ADManager::GetInstance()->PlayVideoAd(RecordInto(&heard)));
  DefineAdClass(true);
  EXPECT_TRUE(ADManager::GetInstance()->GetCanPlayVideoAd());
  EXPECT_FALSE(ADManager::GetInstance()->PlayVideoAd(nullptr));

  EXPECT_EQ(m_plays, 0);
  EXPECT_FALSE(ADManager::GetInstance()->HasPendingCallback());
  ADManager::OnPlayVideoAdResult(true);
  step(2);
  EXPECT_TRUE(heard.outcomes.empty()) << "an outcome with no video pending is ignored";
}

TEST_F(ADManagerTest, AMissingPlayMethodKeepsTheCallbackForALaterOutcome) {
  ASSERT_TRUE(side_->define(build::kJavaAdClass, ADManager::kCanPlayMethod, "()Z",
                            [](int) { return true; }));
  Heard heard;
  EXPECT_FALSE(ADManager::GetInstance()->PlayVideoAd(RecordInto(&heard)));
  EXPECT_TRUE(ADManager::GetInstance()->HasPendingCallback());
  ADManager::OnPlayVideoAdResult(true);
  step(2);
  EXPECT_EQ(heard.outcomes, std::vector<bool>{true});
}

}  // namespace
