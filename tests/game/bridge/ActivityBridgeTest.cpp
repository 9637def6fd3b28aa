/*
 * Checks the bridge between the game and its Java activity: quitting with an answer, opening the
 * offer page and keeping analytics reports. Calls go out to a desktop Java side that records them,
 * and quit answers come back from other threads. An answer reaches the waiting callback during a
 * later frame on the main thread, so the tests step frames before looking at what was heard.
 */
#include "bridge/ActivityBridge.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "BridgeTest.h"

namespace {

using bridgetest::BridgeTest;

class ActivityBridgeTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The bridge is a single shared object, so a callback or report left by one test would reach
    // the next without this reset; TearDown repeats it.
    ActivityBridge::ResetForTest();
  }
  void TearDown() override {
    ActivityBridge::ResetForTest();
    BridgeTest::TearDown();
  }

  // The activity class: "OpenAd" does nothing, "Quit" answers `answers` in turn from the Java
  // side's worker thread.
  void DefineActivity(const std::vector<bool>& answers) {
    ASSERT_TRUE(side_->define(build::kJavaActivityClass, ActivityBridge::kOpenAdMethod, "(I)V",
                              [](int) { return false; }));
    ASSERT_TRUE(side_->define(
        build::kJavaActivityClass, ActivityBridge::kQuitMethod, "(I)V", [this, answers](int) {
          // Queued without delay, so several answers to one quit can arrive close together.
          for (const bool answer : answers) {
            side_->answerLater(build::kJavaActivityClass, ActivityBridge::kQuitNative, answer, 0.0);
          }
          return false;
        }));
  }

  static ActivityBridge& Bridge() { return *ActivityBridge::GetInstance(); }
};

TEST_F(ActivityBridgeTest, TwoQuitAnswersReachTheCallbackOnceOnTheMainThread) {
  DefineActivity({false, true});
  ASSERT_TRUE(Bridge().Create());
  std::vector<bool> heard;
  const std::thread::id main = std::this_thread::get_id();
  bool offMain = false;
  Bridge().Quit([&](bool answer) {
    heard.push_back(answer);
    offMain = offMain || std::this_thread::get_id() != main;
  });
  // Waits for the recorded call and the first answer. The three frames after it give the second
  // answer, true, time to show itself if it were wrongly delivered.
  StepUntil([&] { return side_->calls().size() == 1 && !heard.empty(); });
  step(3);

  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(offMain);
  ASSERT_EQ(side_->calls().size(), 1u);
  EXPECT_EQ(side_->calls()[0].method, "Quit");
  EXPECT_EQ(side_->calls()[0].argument, 0);
}

TEST_F(ActivityBridgeTest, AnAnswerWithoutAQuitIsIgnoredAndALaterQuitReplacesTheCallback) {
  std::vector<bool> first;
  std::vector<bool> second;
  // Joining makes sure the answer was handed over before the frames run. No quit is waiting, so it
  // must not be kept for the callbacks set next.
  std::thread([] { ActivityBridge::OnQuitResult(true); }).join();
  step(2);
  Bridge().Quit([&](bool answer) { first.push_back(answer); });  // no activity: nothing shows
  Bridge().Quit([&](bool answer) { second.push_back(answer); });
  std::thread([] { ActivityBridge::OnQuitResult(true); }).join();
  step(2);

  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(ActivityBridgeTest, TheOfferPageOpensWithZero) {
  Bridge().OpenAd();  // no activity class yet: nothing happens
  DefineActivity({});
  Bridge().OpenAd();
  const auto calls = side_->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].className, build::kJavaActivityClass);
  EXPECT_EQ(calls[0].method, "OpenAd");
  EXPECT_EQ(calls[0].argument, 0);
}

TEST_F(ActivityBridgeTest, AnalyticsHooksKeepTheirLatestReports) {
  Bridge().StartLevel(2);
  // The empty reason still leaves its separating space, hence the trailing blank in "EndLevel 2
  // won ".
  Bridge().EndLevel(2, true, "");
  Bridge().EndLevel(3, false, "default");
  Bridge().PutEvent("guid", "step", "start");
  EXPECT_EQ(Bridge().GetReports(),
            (std::deque<std::string>{"StartLevel 2", "EndLevel 2 won ", "EndLevel 3 lost default",
                                     "PutEvent guid step start"}));
  // As many new reports as the cap allows push out all four older ones, so the front becomes
  // "StartLevel 0" and the size stays at the cap.
  for (int stage = 0; stage < static_cast<int>(ActivityBridge::s_nMaxReports); ++stage) {
    Bridge().StartLevel(stage);
  }
  EXPECT_EQ(Bridge().GetReports().size(), ActivityBridge::s_nMaxReports);
  EXPECT_EQ(Bridge().GetReports().front(), "StartLevel 0");
}

}  // namespace
