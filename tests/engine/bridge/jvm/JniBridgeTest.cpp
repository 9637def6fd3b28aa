/*
 * Checks JniBridge against a live JVM, in both directions of the bridge. The fixture builds a new
 * bridge per test and keeps a JNIEnv of the test's own thread, so results can be read past the
 * bridge with plain JNI. Calls into Java return a JavaCallResult and must leave no Java exception
 * pending. Calls from Java arrive on a Java thread, wait in a queue and reach their handler when
 * step() runs a frame. Tests of that direction therefore register handlers first, then ask Java to
 * call, then step.
 */
#include "engine/bridge/JniBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/EngineTest.h"
#include "support/TestJvm.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// JNI wants class names with slashes, as FindClass takes them, not with dots.
constexpr const char* kProbe = "org/varnok/test/BridgeProbe";
// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

// What a native handler saw: the value and the thread it ran on.
struct Received {
  // Empty until the handler has run, which lets a test tell "not called" from a call with 0.
  std::optional<int> value;
  std::thread::id thread;
};

class JniBridgeTest : public testing::EngineTest {
 protected:
  // GetEnv gives JNI_OK only on a thread already attached to the JVM, so env_ belongs to the test
  // thread and must not be used from another one. A failed ASSERT here keeps the test body from
  // running with a null env_ or bridge_.
  void SetUp() override {
    EngineTest::SetUp();
    vm_ = testing::TestJvm(VARNOK_JVM_CLASS_PATH);
    ASSERT_NE(vm_, nullptr);
    ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_8), JNI_OK);
    bridge_ = std::make_unique<JniBridge>(vm_);
  }

  // A "()I" getter of the probe, read straight through JNI.
  int probeInt(const char* getter) {
    // Going through env_ rather than the bridge keeps the check independent of the code under
    // test. The local reference is deleted by hand because the test thread does not return to
    // Java, which is what would otherwise release it.
    jclass probe = env_->FindClass(kProbe);
    jmethodID id = env_->GetStaticMethodID(probe, getter, "()I");
    const int value = env_->CallStaticIntMethod(probe, id);
    env_->DeleteLocalRef(probe);
    return value;
  }

  // The handler keeps the bare pointer, so the Received has to exist for as long as a frame may
  // still run the handler. The thread id is taken inside the handler, since it is the running
  // thread that matters, not the registering one.
  static JavaBridge::IntHandler recordInto(Received* received) {
    return [received](int value) {
      received->value = value;
      received->thread = std::this_thread::get_id();
    };
  }

  // The handler writes the value inside step(), on this same thread, so the loop reads it without
  // a lock. Running out of waits is not an error here: the value stays empty and the caller's
  // EXPECT_EQ fails.
  static void stepUntil(const Received& received) {
    for (int i = 0; i < kMaxWaits && !received.value; ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
  }

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  std::unique_ptr<JniBridge> bridge_;
};

TEST_F(JniBridgeTest, BoolMethodsAnswerWhatJavaReturns) {
  const struct {
    const char* method;
    bool expected;
  } cases[] = {{"yes", true}, {"no", false}};
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so a call that reports Ok without writing the
    // result is caught.
    bool answer = !c.expected;
    EXPECT_EQ(bridge_->callStaticBool(kProbe, c.method, "()Z", &answer), JavaCallResult::Ok)
        << c.method;
    EXPECT_EQ(answer, c.expected) << c.method;
  }
}

TEST_F(JniBridgeTest, VoidMethodsRunWithTheirArgument) {
  // Counted as a difference, so the test does not depend on how often touch ran before.
  const int touchesBefore = probeInt("touches");
  EXPECT_EQ(bridge_->callStaticVoid(kProbe, "touch", "()V"), JavaCallResult::Ok);
  EXPECT_EQ(probeInt("touches"), touchesBefore + 1);

  // Two values, one of them negative: the second must replace the first, and the sign must survive
  // the trip.
  for (const int value : {42, -7}) {
    EXPECT_EQ(bridge_->callStaticVoidInt(kProbe, "remember", "(I)V", value), JavaCallResult::Ok);
    EXPECT_EQ(probeInt("remembered"), value);
  }
}

TEST_F(JniBridgeTest, ThreadsWithoutJavaAreAttachedForTheCall) {
  JavaCallResult result = JavaCallResult::Failed;
  // A plain std::thread is unknown to the JVM and has no JNIEnv of its own. join() orders the
  // write of result before the read below, and 913 differs from the values other tests store, so a
  // leftover cannot pass.
  std::thread caller([&] { result = bridge_->callStaticVoidInt(kProbe, "remember", "(I)V", 913); });
  caller.join();
  EXPECT_EQ(result, JavaCallResult::Ok);
  EXPECT_EQ(probeInt("remembered"), 913);
}

TEST_F(JniBridgeTest, MissingClassesAndMethodsAreReportedWithNoExceptionLeftPending) {
  const struct {
    const char* className;
    const char* method;
    const char* signature;
    JavaCallResult expected;
  } cases[] = {
      {"org/varnok/test/Missing", "yes", "()Z", JavaCallResult::ClassNotFound},
      {"", "yes", "()Z", JavaCallResult::ClassNotFound},
      {kProbe, "missing", "()Z", JavaCallResult::MethodNotFound},
      {kProbe, "touch", "()Z", JavaCallResult::MethodNotFound},  // touch is "()V"
      {kProbe, "yes", "()V", JavaCallResult::MethodNotFound},
      {kProbe, "touches", "()V", JavaCallResult::MethodNotFound},  // touches is "()I"
  };
  for (const auto& c : cases) {
    // The signature also picks the entry point: "()Z" goes through callStaticBool, the rest
    // through callStaticVoid. The "touch" row thus asks for a boolean from a void method, and the
    // "touches" row asks for void from an int getter.
    const std::string signature = c.signature;
    bool answer = false;
    const JavaCallResult result =
        signature == "()Z" ? bridge_->callStaticBool(c.className, c.method, signature, &answer)
                           : bridge_->callStaticVoid(c.className, c.method, signature);
    EXPECT_EQ(result, c.expected) << c.className << "." << c.method << signature;
    // FindClass and GetStaticMethodID raise a Java exception when they find nothing. Left pending,
    // it would make most later JNI calls on this thread invalid.
    EXPECT_FALSE(env_->ExceptionCheck()) << c.className << "." << c.method;
  }
  // After six failures the same bridge must still answer a good call.
  bool answer = false;
  EXPECT_EQ(bridge_->callStaticBool(kProbe, "yes", "()Z", &answer), JavaCallResult::Ok);
  EXPECT_TRUE(answer);
}

TEST_F(JniBridgeTest, AJavaExceptionIsClearedAndReportedAsFailed) {
  // Starts true so that a false written on failure would show. The later call of "no" then proves
  // that the same variable is written again on success.
  bool answer = true;
  EXPECT_EQ(bridge_->callStaticBool(kProbe, "fail", "()Z", &answer), JavaCallResult::Failed);
  EXPECT_TRUE(answer) << "the answer is left alone on failure";
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(bridge_->callStaticBool(kProbe, "no", "()Z", &answer), JavaCallResult::Ok);
  EXPECT_FALSE(answer);
}

TEST_F(JniBridgeTest, NativeCallsFromAJavaThreadRunOnTheLoopThread) {
  Received answer;
  Received other;
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onAnswer", recordInto(&answer)),
            JavaCallResult::Ok);
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onOther", recordInto(&other)),
            JavaCallResult::Ok);

  // The probe answers through both methods, the number itself to onAnswer and its negative to
  // onOther: 7 gives 7 and -7. Both need a handler before this call.
  ASSERT_EQ(bridge_->callStaticVoidInt(kProbe, "answerFromThread", "(I)V", 7), JavaCallResult::Ok);
  stepUntil(answer);
  stepUntil(other);

  EXPECT_EQ(answer.value, 7);
  EXPECT_EQ(other.value, -7);
  EXPECT_EQ(answer.thread, std::this_thread::get_id());
  EXPECT_EQ(other.thread, std::this_thread::get_id());
}

TEST_F(JniBridgeTest, BooleanNativeCallsFromAJavaThreadRunOnTheLoopThread) {
  // The second round registers onDone again while the first handler is still in place. That
  // handler refers to locals of the finished round, so the new one has to replace it before Java
  // calls.
  for (const bool watched : {true, false}) {
    std::optional<bool> value;
    std::thread::id thread;
    ASSERT_EQ(bridge_->registerNativeVoidBool(kProbe, "onDone",
                                              [&](bool received) {
                                                value = received;
                                                thread = std::this_thread::get_id();
                                              }),
              JavaCallResult::Ok);
    // The Java method takes an int, so the flag travels as 1 or 0 and comes back as a boolean.
    ASSERT_EQ(bridge_->callStaticVoidInt(kProbe, "doneFromThread", "(I)V", watched ? 1 : 0),
              JavaCallResult::Ok);
    for (int i = 0; i < kMaxWaits && !value; ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
    // An empty optional equals neither true nor false, so a call that did not arrive fails in the
    // false round too.
    EXPECT_EQ(value, watched);
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
}

TEST_F(JniBridgeTest, NativeCallsOnlyQueueTheirHandlerForTheNextFrame) {
  Received answer;
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onAnswer", recordInto(&answer)),
            JavaCallResult::Ok);
  Received other;
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onOther", recordInto(&other)),
            JavaCallResult::Ok);

  // This variant returns after Java's thread has finished, so both calls are already queued and a
  // single step is enough, with no waiting loop.
  ASSERT_EQ(bridge_->callStaticVoidInt(kProbe, "answerFromThreadAndJoin", "(I)V", 5),
            JavaCallResult::Ok);
  EXPECT_FALSE(answer.value) << "Java's thread has answered, but no frame has run yet";
  step();
  EXPECT_EQ(answer.value, 5);
  EXPECT_EQ(other.value, -5);
}

TEST_F(JniBridgeTest, NoHandlerRunsOnceItsBridgeIsDestroyed) {
  Received answer;
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onAnswer", recordInto(&answer)),
            JavaCallResult::Ok);
  // Both methods record into the same place, so one check covers either handler running.
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onOther", recordInto(&answer)),
            JavaCallResult::Ok);
  ASSERT_EQ(bridge_->callStaticVoidInt(kProbe, "answerFromThreadAndJoin", "(I)V", 3),
            JavaCallResult::Ok);
  // The order is the point: the calls are queued first, then the bridge goes, then frames come
  // that would have run them.
  bridge_.reset();
  step(3);
  EXPECT_FALSE(answer.value) << "queued before the bridge went, dropped when the frame came";

  // This bridge registers nothing. It merely makes the Java call, whose native methods are still
  // bound although their handlers went with the first bridge.
  JniBridge later(vm_);
  ASSERT_EQ(later.callStaticVoidInt(kProbe, "answerFromThreadAndJoin", "(I)V", 4),
            JavaCallResult::Ok);
  step(3);
  EXPECT_FALSE(answer.value) << "the methods stay bound, and drop their calls";
}

TEST_F(JniBridgeTest, ALaterRegistrationReplacesTheHandlerAndOutlivesTheEarlierBridge) {
  Received first;
  ASSERT_EQ(bridge_->registerNativeVoidInt(kProbe, "onAnswer", recordInto(&first)),
            JavaCallResult::Ok);
  JniBridge second(vm_);
  Received replaced;
  Received other;
  ASSERT_EQ(second.registerNativeVoidInt(kProbe, "onAnswer", recordInto(&replaced)),
            JavaCallResult::Ok);
  ASSERT_EQ(second.registerNativeVoidInt(kProbe, "onOther", recordInto(&other)),
            JavaCallResult::Ok);
  // Destroyed after the second bridge took over onAnswer: its teardown must not remove a handler
  // that now belongs to another bridge.
  bridge_.reset();

  ASSERT_EQ(second.callStaticVoidInt(kProbe, "answerFromThreadAndJoin", "(I)V", 9),
            JavaCallResult::Ok);
  step();
  EXPECT_FALSE(first.value);
  EXPECT_EQ(replaced.value, 9);
  EXPECT_EQ(other.value, -9);
}

TEST_F(JniBridgeTest, RegisteringWhatIsNotANativeMethodIsReported) {
  const struct {
    const char* className;
    const char* method;
    JavaCallResult expected;
  } cases[] = {
      {"org/varnok/test/Missing", "onAnswer", JavaCallResult::ClassNotFound},
      {kProbe, "missing", JavaCallResult::MethodNotFound},
      {kProbe, "notNative", JavaCallResult::MethodNotFound},
      {kProbe, "touch", JavaCallResult::MethodNotFound},   // touch is not native, nor "(I)V"
      {kProbe, "onDone", JavaCallResult::MethodNotFound},  // onDone takes a boolean
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bridge_->registerNativeVoidInt(c.className, c.method, [](int) {}), c.expected)
        << c.className << "." << c.method;
    EXPECT_FALSE(env_->ExceptionCheck()) << c.className << "." << c.method;
  }
  // The method exists and fits, so Failed here is about the null handler and is kept apart from
  // MethodNotFound.
  EXPECT_EQ(bridge_->registerNativeVoidInt(kProbe, "onAnswer", nullptr), JavaCallResult::Failed);
  EXPECT_EQ(bridge_->registerNativeVoidBool(kProbe, "onAnswer", [](bool) {}),
            JavaCallResult::MethodNotFound);  // onAnswer takes an int
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_EQ(bridge_->registerNativeVoidBool(kProbe, "onDone", nullptr), JavaCallResult::Failed);
}

}  // namespace
}  // namespace engine
