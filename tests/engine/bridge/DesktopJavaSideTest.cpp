/*
 * C++ functions take the place of Java methods: define() stores them by class, name and signature,
 * and the callStatic functions look them up, run them and record the call. Answers go the other
 * way, from answerLater() to a handler registered for that class and name. They wait for their
 * delay and are delivered while step() runs the engine's loop, so a test registers its handler
 * first and then keeps stepping.
 */
#include "engine/bridge/DesktopJavaSide.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineTest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAds = "org/example/Ads";
constexpr const char* kActivity = "org/example/Activity";
// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

class DesktopJavaSideTest : public testing::EngineTest {
 protected:
  // The kind of set-up the desktop player makes: an ad manager whose video answers later, an
  // activity whose quit answers later, and analytics calls that are only recorded.
  void SetUp() override {
    EngineTest::SetUp();
    side_ = std::make_unique<DesktopJavaSide>();
    // The functions are stored inside the side itself, so a plain pointer to it stays valid for as
    // long as they can be called.
    DesktopJavaSide* side = side_.get();
    // Reads videoReady_ when called, not when defined, so a test can change the answer between
    // calls.
    ASSERT_TRUE(side->define(kAds, "canPlayVideoAd", "()Z", [this](int) { return videoReady_; }));
    // The body's type has to return a bool, but for a void signature no caller receives it.
    ASSERT_TRUE(side->define(kAds, "playVideoAd", "(I)V", [side](int) {
      side->answerLater(kAds, "onPlayVideoResult", 1, 0.05);
      return false;
    }));
    ASSERT_TRUE(side->define(kActivity, "OpenAd", "()V", [](int) { return false; }));
    ASSERT_TRUE(side->define(kActivity, "Quit", "()V", [side](int) {
      side->answerLater(kActivity, "onQuitResult", 2, 0.05);
      return false;
    }));
    ASSERT_TRUE(side->define(kActivity, "StartLevel", "(I)V", [](int) { return false; }));
  }

  // Records the value and the thread the handler ran on.
  JavaBridge::IntHandler recordInto(std::optional<int>* value) {
    // The handler keeps a pointer to the caller's value, which must stay alive for as long as an
    // answer may still arrive.
    return [this, value](int received) {
      *value = received;
      handlerThreads_.push_back(std::this_thread::get_id());
    };
  }

  // Returns at once if the value is already there. Running out of waits is no failure here; the
  // caller's check of the value reports it.
  static void stepUntil(const std::optional<int>& value) {
    for (int i = 0; i < kMaxWaits && !value; ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
  }

  bool videoReady_ = false;
  std::vector<std::thread::id> handlerThreads_;
  // Declared last and so destroyed first, while the members that its functions and handlers use
  // still exist.
  std::unique_ptr<DesktopJavaSide> side_;
};

TEST_F(DesktopJavaSideTest, DefinedMethodsAnswerAndEveryCallIsRecorded) {
  for (const bool ready : {false, true}) {
    videoReady_ = ready;
    // Starts as the opposite of the expected answer, so a call that reports Ok without writing it
    // fails.
    bool answer = !ready;
    EXPECT_EQ(side_->callStaticBool(kAds, "canPlayVideoAd", "()Z", &answer), JavaCallResult::Ok);
    EXPECT_EQ(answer, ready);
  }
  EXPECT_EQ(side_->callStaticVoid(kActivity, "OpenAd", "()V"), JavaCallResult::Ok);
  EXPECT_EQ(side_->callStaticVoidInt(kActivity, "StartLevel", "(I)V", 12), JavaCallResult::Ok);

  const std::vector<DesktopJavaSide::Call> calls = side_->calls();
  // Two questions about the video, then OpenAd and StartLevel, in the order they were made.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].method, "canPlayVideoAd");
  EXPECT_EQ(calls[2].className, kActivity);
  EXPECT_EQ(calls[2].signature, "()V");
  EXPECT_EQ(calls[3].method, "StartLevel");
  EXPECT_EQ(calls[3].argument, 12);
}

TEST_F(DesktopJavaSideTest, UndefinedClassesAndMethodsAreReportedAndNotRecorded) {
  const struct {
    const char* className;
    const char* method;
    const char* signature;
    JavaCallResult expected;
  } cases[] = {
      {"org/example/Missing", "OpenAd", "()V", JavaCallResult::ClassNotFound},
      {kActivity, "Missing", "()V", JavaCallResult::MethodNotFound},
      {kActivity, "StartLevel", "()V", JavaCallResult::MethodNotFound},  // defined as "(I)V"
  };
  // The class is looked up first, then the name together with the signature. "()V" has the right
  // shape for this call, so StartLevel is reported as not found rather than as a bad signature.
  for (const auto& c : cases) {
    EXPECT_EQ(side_->callStaticVoid(c.className, c.method, c.signature), c.expected)
        << c.className << "." << c.method << c.signature;
  }
  EXPECT_TRUE(side_->calls().empty());
}

TEST_F(DesktopJavaSideTest, DefineTakesOnlyTheSupportedShapesWithABody) {
  EXPECT_FALSE(side_->define(kAds, "count", "()I", [](int) { return false; }));
  EXPECT_FALSE(side_->define(kAds, "show", "(Ljava/lang/String;)V", [](int) { return false; }));
  EXPECT_FALSE(side_->define(kAds, "hide", "()V", nullptr));
  // The refused definition left nothing behind. The class itself is known from SetUp(), so it is
  // the method that is missing.
  EXPECT_EQ(side_->callStaticVoid(kAds, "hide", "()V"), JavaCallResult::MethodNotFound);
}

TEST_F(DesktopJavaSideTest, AnswersComeThroughTheNativeHandlersOnTheLoopThread) {
  std::optional<int> video;
  std::optional<int> quit;
  ASSERT_EQ(side_->registerNativeVoidInt(kAds, "onPlayVideoResult", recordInto(&video)),
            JavaCallResult::Ok);
  ASSERT_EQ(side_->registerNativeVoidInt(kActivity, "onQuitResult", recordInto(&quit)),
            JavaCallResult::Ok);

  // The 3 is the argument of the call and has no part in the answer, which is the 1 given in
  // SetUp().
  ASSERT_EQ(side_->callStaticVoidInt(kAds, "playVideoAd", "(I)V", 3), JavaCallResult::Ok);
  ASSERT_EQ(side_->callStaticVoid(kActivity, "Quit", "()V"), JavaCallResult::Ok);
  EXPECT_FALSE(video) << "the answer comes later, never within the call";
  stepUntil(video);
  // Both answers have the same delay, so this one may have arrived during the first wait, and then
  // the loop does not run.
  stepUntil(quit);

  EXPECT_EQ(video, 1);
  EXPECT_EQ(quit, 2);
  // Each handler call adds one entry, so two entries also prove that neither answer came twice.
  ASSERT_EQ(handlerThreads_.size(), 2u);
  EXPECT_EQ(handlerThreads_[0], std::this_thread::get_id());
  EXPECT_EQ(handlerThreads_[1], std::this_thread::get_id());
}

TEST_F(DesktopJavaSideTest, BooleanAnswersComeLaterOnTheLoopThreadToBooleanNativesOnly) {
  // The second round registers a new handler under the same name. The two thread entries checked
  // at the end show that it replaced the first.
  for (const bool watched : {true, false}) {
    std::vector<bool> received;
    ASSERT_EQ(side_->registerNativeVoidBool(kAds, "onPlayVideoResult",
                                            [&](bool value) {
                                              received.push_back(value);
                                              handlerThreads_.push_back(std::this_thread::get_id());
                                            }),
              JavaCallResult::Ok);
    // Due first, and dropped: the native registered there takes a boolean.
    side_->answerLater(kAds, "onPlayVideoResult", 1, 0.0);
    // The C++ type of the value decides the kind of answer: 1 is an int, while this one is a bool.
    // If the int were converted instead of dropped, the round for false would receive true.
    side_->answerLater(kAds, "onPlayVideoResult", watched, 0.05);
    EXPECT_TRUE(received.empty()) << "the answer comes later, never within the call";
    for (int i = 0; i < kMaxWaits && received.empty(); ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
    EXPECT_EQ(received, std::vector<bool>{watched});
  }
  ASSERT_EQ(handlerThreads_.size(), 2u);
  EXPECT_EQ(handlerThreads_[0], std::this_thread::get_id());
  EXPECT_EQ(handlerThreads_[1], std::this_thread::get_id());
}

TEST_F(DesktopJavaSideTest, AnswersArriveInTheOrderTheyAreDue) {
  std::vector<int> order;
  ASSERT_EQ(side_->registerNativeVoidInt(kAds, "onPlayVideoResult",
                                         [&order](int value) { order.push_back(value); }),
            JavaCallResult::Ok);
  // Queued first but due last, so delivery in the order of queuing would give 1, 2.
  side_->answerLater(kAds, "onPlayVideoResult", 1, 0.3);
  side_->answerLater(kAds, "onPlayVideoResult", 2, 0.0);
  // Unregistered: dropped, and the answers after it still come.
  side_->answerLater(kAds, "onNothing", 3, 0.0);

  for (int i = 0; i < kMaxWaits && order.size() < 2; ++i) {
    step();
    std::this_thread::sleep_for(kPause);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(DesktopJavaSideTest, DestroyingTheSideDropsTheAnswersStillWaiting) {
  std::optional<int> video;
  ASSERT_EQ(side_->registerNativeVoidInt(kAds, "onPlayVideoResult", recordInto(&video)),
            JavaCallResult::Ok);
  // The long delay makes sure that the answer is still waiting when the side is destroyed.
  side_->answerLater(kAds, "onPlayVideoResult", 1, 3600.0);
  side_.reset();
  // The loop runs on without the side, and the handler must not be called.
  step(3);
  EXPECT_FALSE(video);
}

}  // namespace
}  // namespace engine
