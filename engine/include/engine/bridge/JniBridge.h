// bridge: the Java side through JNI, the Android path: static calls from any thread (attached as
// needed) and native entry points bound with RegisterNatives. Only the platform's entry glue and
// the tests include this header; the game sees JavaBridge alone.
#pragma once

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/bridge/JavaBridge.h"

namespace engine {

struct NativeRoute;

class JniBridge : public JavaBridge {
 public:
  // `vm` is not owned and outlives the bridge: on Android the one JNI_OnLoad receives. Classes are
  // looked up on first use and kept; a thread without Java frames finds only the system class
  // loader's classes, so make the first call of each class from a Java thread. A null `vm` makes
  // every call fail.
  explicit JniBridge(JavaVM* vm);
  // Removes this bridge's native handlers: the methods stay bound and drop their calls.
  ~JniBridge() override;

 protected:
  JavaCallResult callStatic(const std::string& className, const std::string& method,
                            const std::string& signature, const int* argument,
                            bool* answer) override;
  JavaCallResult registerNative(const std::string& className, const std::string& method,
                                const std::string& signature, IntHandler handler) override;

 private:
  struct GlobalRefDeleter {
    JavaVM* vm;
    void operator()(jobject ref) const;
  };
  using ClassRef = std::unique_ptr<std::remove_pointer_t<jclass>, GlobalRefDeleter>;

  // The kept class, or null with ClassNotFound (or Failed) in *result.
  jclass findClass(JNIEnv* env, const std::string& className, JavaCallResult* result);

  JavaVM* vm_;
  std::mutex mutex_;
  std::unordered_map<std::string, ClassRef> classes_;
  std::vector<NativeRoute> routes_;
};

}  // namespace engine
