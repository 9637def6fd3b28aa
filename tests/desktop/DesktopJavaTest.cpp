/*
 * Checks the calls that the object from makeDesktopJava answers: whether a video can play, playing
 * it, quitting and opening the offer page. For calls with a later answer, callAndAwait registers a
 * native callback first, then makes the call and steps frames until the callback fills in a value.
 * The thread the callback ran on is left in answerThread_, which the tests compare with their own
 * after each wait.
 */
#include "DesktopJava.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "support/EngineTest.h"

namespace varnok {
namespace {

using engine::JavaCallResult;
using namespace std::chrono_literals;

// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

class DesktopJavaTest : public engine::testing::EngineTest {
 protected:
  // Registers the boolean native `callback` of `className`, makes the call (`argument` for an
  // "(I)V" one) and steps frames until the answer comes; records the thread it came on.
  std::optional<bool> callAndAwait(engine::DesktopJavaSide& side, const char* className,
                                   const char* method, const std::string& signature,
                                   const char* callback) {
    std::optional<bool> value;
    EXPECT_EQ(side.registerNativeVoidBool(className, callback,
                                          [this, &value](bool received) {
                                            value = received;
                                            answerThread_ = std::this_thread::get_id();
                                          }),
              JavaCallResult::Ok);
    // Any signature other than "()V" is sent through the int call with 0 as its argument.
    const JavaCallResult called = signature == "()V"
                                      ? side.callStaticVoid(className, method, signature)
                                      : side.callStaticVoidInt(className, method, signature, 0);
    EXPECT_EQ(called, JavaCallResult::Ok) << method;
    // This asks whether the optional is still empty, not what it holds, so an early answer of
    // false fails here just as true would.
    EXPECT_FALSE(value) << "the answer comes later, never within the call";
    // The loop ends on the first answer or when the waits run out. In the second case the optional
    // comes back empty, which equals neither true nor false, so the caller's comparison fails.
    for (int i = 0; i < kMaxWaits && !value; ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
    return value;
  }

  // A default id stands for no thread, so it cannot equal the test's own until a callback has run.
  std::thread::id answerThread_;
};

TEST_F(DesktopJavaTest, TheVideoIsThereOrNotAsTheSettingSays) {
  for (const bool available : {true, false}) {
    const std::unique_ptr<engine::DesktopJavaSide> side = makeDesktopJava(available);
    ASSERT_NE(side, nullptr);
    // Starts as the opposite of the expected value, so a call that returns Ok without writing the
    // result is caught: for true it starts as false.
    bool canPlay = !available;
    EXPECT_EQ(side->callStaticBool(build::kJavaAdClass, "canPlayVideoAd", "()Z", &canPlay),
              JavaCallResult::Ok);
    EXPECT_EQ(canPlay, available);

    EXPECT_EQ(callAndAwait(*side, build::kJavaAdClass, "playVideoAd", "()V", "onPlayVideoResult"),
              available);
    // The answer has to arrive on the thread that steps the frames, not on one working in the
    // background.
    EXPECT_EQ(answerThread_, std::this_thread::get_id());
  }
}

TEST_F(DesktopJavaTest, QuitIsAnsweredYesAndTheOfferPageOpensNothing) {
  const std::unique_ptr<engine::DesktopJavaSide> side = makeDesktopJava(true);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->callStaticVoidInt(build::kJavaActivityClass, "OpenAd", "(I)V", 1),
            JavaCallResult::Ok);
  EXPECT_EQ(callAndAwait(*side, build::kJavaActivityClass, "Quit", "(I)V", "onQuitResult"), true);
  EXPECT_EQ(answerThread_, std::this_thread::get_id());
}

}  // namespace
}  // namespace varnok
