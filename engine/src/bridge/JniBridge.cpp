/*
 * Calls static Java methods and binds native ones through JNI, from whatever thread it is used on.
 * Both paths fetch the calling thread's env, resolve the class through a cache of global
 * references, and turn Java exceptions into log lines and result codes. Handlers live in the entry
 * point table; the bridge keeps their routes and uninstalls them when it is destroyed. Its mutex
 * covers the cache and the routes, and is not held during calls into Java.
 */
#include "engine/bridge/JniBridge.h"

#include <utility>

#include "bridge/JniSupport.h"
#include "bridge/NativeEntries.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "JniBridge";

}  // namespace

void JniBridge::GlobalRefDeleter::operator()(jobject ref) const {
  // The env is fetched afresh because the reference may be dropped on another thread than the one
  // that made it.
  if (JNIEnv* env = jni::currentEnv(vm)) env->DeleteGlobalRef(ref);
}

JniBridge::JniBridge(JavaVM* vm) : vm_(vm) {}

JniBridge::~JniBridge() {
  // A route whose handler was replaced later has an outdated serial, so uninstalling it leaves the
  // newer handler alone.
  for (const NativeRoute& route : routes_) native_entries::uninstall(route);
}

// Returns a class still owned by the cache, which the caller must not free. `result` is written
// only on failure, so callers start it at Ok.
jclass JniBridge::findClass(JNIEnv* env, const std::string& className, JavaCallResult* result) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = classes_.find(className);
    if (found != classes_.end()) return found->second.get();
  }
  // Looked up unlocked: loading a class may run Java code that calls back into the bridge.
  const jni::LocalRef<jclass> local = jni::makeLocal(env, env->FindClass(className.c_str()));
  if (jni::clearException(env, className.c_str()) || !local) {
    *result = JavaCallResult::ClassNotFound;
    return nullptr;
  }
  // A local reference is valid only on its own thread; the cache needs a global one.
  ClassRef global(static_cast<jclass>(env->NewGlobalRef(local.get())), GlobalRefDeleter{vm_});
  if (!global) {
    jni::clearException(env, className.c_str());
    *result = JavaCallResult::Failed;
    return nullptr;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  // If another thread cached the class in the meantime, its entry is kept and returned, and this
  // extra reference is released.
  return classes_.emplace(className, std::move(global)).first->second.get();
}

JavaCallResult JniBridge::callStatic(const std::string& className, const std::string& method,
                                     const std::string& signature, const int* argument,
                                     bool* answer) {
  if (!vm_) return JavaCallResult::Failed;
  JNIEnv* env = jni::currentEnv(vm_);
  if (!env) return JavaCallResult::Failed;
  JavaCallResult result = JavaCallResult::Ok;
  jclass type = findClass(env, className, &result);
  if (!type) return result;
  const std::string name = className + "." + method;
  jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
  // A failed lookup leaves a Java exception pending, which must be cleared before further JNI
  // calls.
  if (jni::clearException(env, name.c_str()) || !id) return JavaCallResult::MethodNotFound;

  jvalue arguments[1] = {};
  // A method without parameters ignores the array, so the 0 does no harm there.
  arguments[0].i = argument ? *argument : 0;
  // The null check picks the JNI call, so `answer` has to agree with the signature's return type.
  if (answer) {
    *answer = env->CallStaticBooleanMethodA(type, id, arguments) == JNI_TRUE;
  } else {
    env->CallStaticVoidMethodA(type, id, arguments);
  }
  // After an exception the value in `answer` means nothing; callStaticBool() passes it on only
  // with Ok.
  return jni::clearException(env, name.c_str()) ? JavaCallResult::Failed : JavaCallResult::Ok;
}

JavaCallResult JniBridge::registerNative(const std::string& className, const std::string& method,
                                         const std::string& signature, IntHandler handler) {
  if (!vm_) return JavaCallResult::Failed;
  JNIEnv* env = jni::currentEnv(vm_);
  if (!env) return JavaCallResult::Failed;
  JavaCallResult result = JavaCallResult::Ok;
  jclass type = findClass(env, className, &result);
  if (!type) return result;

  // Installed before binding, so that a call right after RegisterNatives finds its handler. The
  // signature is part of the key: an entry point bound for one argument type never takes another.
  const std::string name = className + "." + method;
  // For class a/B and method done taking an int, the key is "a/B.done(I)V".
  const std::optional<NativeRoute> route =
      native_entries::install(name + signature, std::move(handler));
  if (!route) {
    logError(kTag, "%s: all %zu native entry points are taken", name.c_str(),
             native_entries::kCount);
    return JavaCallResult::Failed;
  }
  JNINativeMethod binding{};
  binding.name = const_cast<char*>(method.c_str());
  binding.signature = const_cast<char*>(signature.c_str());
  binding.fnPtr = native_entries::function(*route, signature);
  // Fails when the class declares no native method with this name and signature. The handler just
  // installed is then taken out again.
  if (env->RegisterNatives(type, &binding, 1) != JNI_OK) {
    jni::clearException(env, name.c_str());
    native_entries::uninstall(*route);
    return JavaCallResult::MethodNotFound;
  }
  // Marked only after success, because a bound entry point stays with its key for good.
  native_entries::markBound(*route);
  const std::lock_guard<std::mutex> lock(mutex_);
  routes_.push_back(*route);
  return JavaCallResult::Ok;
}

}  // namespace engine
