// bridge: the Java side as the game sees it: static calls by class, method and JNI signature, and
// native entry points that Java calls back, answered on the main thread. No JNI type shows here.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class JavaCallResult {
  Ok,
  ClassNotFound,
  // No static method of that name and signature; registering, no native method of that name.
  MethodNotFound,
  // The signature does not fit the call: each call takes exactly one shape ("()Z", "()V", "(I)V").
  BadSignature,
  // The method threw, the thread could not reach the Java side, or the answer pointer or the
  // handler was missing.
  Failed,
};

class JavaBridge {
 public:
  // Run on the main thread, at the start of a frame, with the value Java passed.
  using IntHandler = std::function<void(int)>;
  using BoolHandler = std::function<void(bool)>;

  // The process-wide bridge; until setShared() an empty stand-in that finds no class. Set it at
  // start-up, before any thread uses it.
  static JavaBridge& shared();
  // Takes ownership; null puts back the empty stand-in.
  static void setShared(std::unique_ptr<JavaBridge> bridge);

  JavaBridge() = default;
  virtual ~JavaBridge() = default;
  JavaBridge(const JavaBridge&) = delete;
  JavaBridge& operator=(const JavaBridge&) = delete;

  // Class names are in JNI form ("org/varnok/AppActivity"). The method runs on the calling thread;
  // any thread may call. A Java exception is cleared and reported as Failed.
  // "()Z": *answer is written only on Ok.
  [[nodiscard]] JavaCallResult callStaticBool(const std::string& className,
                                              const std::string& method,
                                              const std::string& signature, bool* answer);
  // "()V".
  [[nodiscard]] JavaCallResult callStaticVoid(const std::string& className,
                                              const std::string& method,
                                              const std::string& signature);
  // "(I)V".
  [[nodiscard]] JavaCallResult callStaticVoidInt(const std::string& className,
                                                 const std::string& method,
                                                 const std::string& signature, int argument);

  // Routes the class's `static native void <method>(int)`: Java calling it from any of its threads
  // only queues handler(value) for the main thread (Core::postTask). Registering the same method
  // again replaces the handler; no handler runs once the bridge is destroyed.
  [[nodiscard]] JavaCallResult registerNativeVoidInt(const std::string& className,
                                                     const std::string& method, IntHandler handler);
  // The same for `static native void <method>(boolean)`.
  [[nodiscard]] JavaCallResult registerNativeVoidBool(const std::string& className,
                                                      const std::string& method,
                                                      BoolHandler handler);

 protected:
  // The signature has been checked against the call's shape: `argument` is set for "(I)V" only,
  // `answer` for "()Z" only.
  virtual JavaCallResult callStatic(const std::string& className, const std::string& method,
                                    const std::string& signature, const int* argument,
                                    bool* answer) = 0;
  // `signature` is "(I)V" or "(Z)V"; `handler` is not empty and gets a boolean as 0 or 1.
  virtual JavaCallResult registerNative(const std::string& className, const std::string& method,
                                        const std::string& signature, IntHandler handler) = 0;
};

}  // namespace engine
