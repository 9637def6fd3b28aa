#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "bridge/ADManager.h"
#include "bridge/ActivityBridge.h"
#include "engine/bridge/JniBridge.h"
#include "support/EngineTest.h"
#include "support/TestJvm.h"

namespace {

using namespace std::chrono_literals;

// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

// What a callback heard, and whether any answer came off the main thread.
struct Heard {
  std::vector<bool> answers;
  bool offMainThread = false;
};

std::function<void(bool)> RecordInto(Heard* heard) {
  const std::thread::id main = std::this_thread::get_id();
  return [heard, main](bool answer) {
    heard->answers.push_back(answer);
    heard->offMainThread = heard->offMainThread || std::this_thread::get_id() != main;
  };
}

// The game's bridges on the JNI path, against the test's Java classes named as the build's.
class BridgesJniTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_vm = engine::testing::TestJvm(VARNOK_JVM_CLASS_PATH);
    ASSERT_NE(m_vm, nullptr);
    ASSERT_EQ(m_vm->GetEnv(reinterpret_cast<void**>(&m_env), JNI_VERSION_1_8), JNI_OK);
    engine::JavaBridge::setShared(std::make_unique<engine::JniBridge>(m_vm));
    ADManager::ResetForTest();
    ActivityBridge::ResetForTest();
  }
  void TearDown() override {
    ADManager::ResetForTest();
    ActivityBridge::ResetForTest();
    engine::JavaBridge::setShared(nullptr);
    EngineTest::TearDown();
  }

  // A "()I" getter of a Java class, read straight through JNI.
  int JavaInt(const char* className, const char* getter) {
    jclass type = m_env->FindClass(className);
    jmethodID id = m_env->GetStaticMethodID(type, getter, "()I");
    const int value = m_env->CallStaticIntMethod(type, id);
    m_env->DeleteLocalRef(type);
    return value;
  }

  // Steps frames until the callback heard an answer, then a few more for any stray one.
  static void StepUntilHeard(const Heard& heard) {
    for (int i = 0; i < kMaxWaits && heard.answers.empty(); ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
    for (int i = 0; i < 10; ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
  }

  JavaVM* m_vm = nullptr;
  JNIEnv* m_env = nullptr;
};

TEST_F(BridgesJniTest, AVideoAnsweredTwiceFromAJavaThreadPaysOnceOnTheMainThread) {
  ADManager* ads = ADManager::GetInstance();
  ASSERT_TRUE(ads->Create());
  EXPECT_TRUE(ads->GetCanPlayVideoAd());
  const int plays = JavaInt(build::kJavaAdClass, "plays");
  Heard heard;
  ASSERT_TRUE(ads->PlayVideoAd(RecordInto(&heard)));
  EXPECT_EQ(JavaInt(build::kJavaAdClass, "plays"), plays + 1);
  EXPECT_TRUE(heard.answers.empty()) << "the outcome comes later, never within the call";

  StepUntilHeard(heard);

  EXPECT_EQ(heard.answers, std::vector<bool>{true});
  EXPECT_FALSE(heard.offMainThread);
  EXPECT_FALSE(ads->HasPendingCallback());
}

TEST_F(BridgesJniTest, TheActivityOpensItsOfferAndAnswersTheQuitOnTheMainThread) {
  ActivityBridge* activity = ActivityBridge::GetInstance();
  ASSERT_TRUE(activity->Create());
  const int offers = JavaInt(build::kJavaActivityClass, "offers");
  activity->OpenAd();
  EXPECT_EQ(JavaInt(build::kJavaActivityClass, "offers"), offers + 1);
  EXPECT_EQ(JavaInt(build::kJavaActivityClass, "lastCode"), 0);

  Heard heard;
  activity->Quit(RecordInto(&heard));
  StepUntilHeard(heard);

  EXPECT_EQ(heard.answers, std::vector<bool>{true});
  EXPECT_FALSE(heard.offMainThread);
  EXPECT_EQ(JavaInt(build::kJavaActivityClass, "lastCode"), 0);
}

}  // namespace
