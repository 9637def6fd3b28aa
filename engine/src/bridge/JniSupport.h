// bridge: JNI plumbing shared by the JNI bridge: the calling thread's env, local references that
// free themselves, and pending Java exceptions turned into log lines.
#pragma once

#include <jni.h>

#include <memory>
#include <type_traits>

namespace engine::jni {

// The calling thread's env. A thread the VM has not seen is attached as a daemon and detached when
// it ends. Null, with a log line, when the VM refuses.
JNIEnv* currentEnv(JavaVM* vm);

// True when an exception was pending: it is logged with `context` and cleared.
bool clearException(JNIEnv* env, const char* context);

// A thread attached by us keeps its local references until it ends, so each one is freed here.
struct LocalRefDeleter {
  JNIEnv* env;
  void operator()(jobject ref) const { env->DeleteLocalRef(ref); }
};
template <typename T>
using LocalRef = std::unique_ptr<std::remove_pointer_t<T>, LocalRefDeleter>;

template <typename T>
LocalRef<T> makeLocal(JNIEnv* env, T ref) {
  return LocalRef<T>(ref, LocalRefDeleter{env});
}

}  // namespace engine::jni
