#include "bridge/JniSupport.h"

#include <string>

#include "engine/base/Log.h"

namespace engine::jni {
namespace {

constexpr const char* kTag = "JniBridge";

// The VM of the threads this module attached; they detach as they end.
class Attachment {
 public:
  ~Attachment() {
    if (vm_) vm_->DetachCurrentThread();
  }
  void remember(JavaVM* vm) { vm_ = vm; }

 private:
  JavaVM* vm_ = nullptr;
};
thread_local Attachment tAttachment;

// OpenJDK's jni.h hands the env out through a void**, the NDK's through a JNIEnv**.
template <typename Out>
jint attach(JavaVM* vm, jint (JavaVM::*attachThread)(Out**, void*), JNIEnv** env) {
  Out* out = nullptr;
  const jint status = (vm->*attachThread)(&out, nullptr);
  *env = static_cast<JNIEnv*>(out);
  return status;
}

// Throwable.toString() of the exception, or a placeholder when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
  std::string description = "(no description)";
  const LocalRef<jclass> type = makeLocal(env, env->GetObjectClass(thrown));
  jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
  const LocalRef<jstring> text = makeLocal(
      env, toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr);
  if (text && !env->ExceptionCheck()) {
    if (const char* chars = env->GetStringUTFChars(text.get(), nullptr)) {
      description = chars;
      env->ReleaseStringUTFChars(text.get(), chars);
    }
  }
  env->ExceptionClear();
  return description;
}

}  // namespace

JNIEnv* currentEnv(JavaVM* vm) {
  void* known = nullptr;
  const jint state = vm->GetEnv(&known, JNI_VERSION_1_6);
  if (state == JNI_OK) return static_cast<JNIEnv*>(known);
  JNIEnv* env = nullptr;
  if (state != JNI_EDETACHED || attach(vm, &JavaVM::AttachCurrentThreadAsDaemon, &env) != JNI_OK) {
    logError(kTag, "this thread cannot reach the Java VM (state %d)", static_cast<int>(state));
    return nullptr;
  }
  tAttachment.remember(vm);
  return env;
}

bool clearException(JNIEnv* env, const char* context) {
  if (!env->ExceptionCheck()) return false;
  const LocalRef<jthrowable> thrown = makeLocal(env, env->ExceptionOccurred());
  env->ExceptionClear();
  logError(kTag, "%s: %s", context, describe(env, thrown.get()).c_str());
  return true;
}

}  // namespace engine::jni
