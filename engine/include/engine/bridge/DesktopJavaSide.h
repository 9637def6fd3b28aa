// bridge: the desktop stand-in for the Java side: static methods written in C++ in a table by
// class, method and signature, and answers sent later through the registered native entry points
// from a worker thread, as Java's callbacks arrive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/bridge/JavaBridge.h"

namespace engine {

class DelayedRunner;

class DesktopJavaSide : public JavaBridge {
 public:
  // A stand-in method; runs on the caller's thread with no lock held, so it may call back into the
  // side (answerLater, define). Gets the int argument of "(I)V" methods and 0 otherwise; what it
  // returns answers "()Z" methods and is ignored otherwise.
  using Body = std::function<bool(int argument)>;

  struct Call {
    std::string className;
    std::string method;
    std::string signature;
    int argument = 0;
  };

  // Knows no class until define().
  DesktopJavaSide();
  // Drops the answers still waiting and joins the worker; posted answers no longer run.
  ~DesktopJavaSide() override;

  // Adds or replaces a static method. False, and nothing changes, when the signature is none of
  // "()Z", "()V", "(I)V" or the body is empty.
  [[nodiscard]] bool define(const std::string& className, const std::string& method,
                            const std::string& signature, Body body);

  // After `delaySeconds`, the worker thread calls the class's native entry point `method` with
  // `value`, which queues its handler for the main thread. Dropped with a log line when nothing is
  // registered there by then for that argument type ("(I)V" natives take ints, "(Z)V" ones
  // booleans). Safe from any thread, bodies included.
  void answerLater(const std::string& className, const std::string& method, int value,
                   double delaySeconds);
  void answerLater(const std::string& className, const std::string& method, bool value,
                   double delaySeconds);

  // Every call that reached a defined method, in order. Safe from any thread.
  std::vector<Call> calls() const;

 protected:
  JavaCallResult callStatic(const std::string& className, const std::string& method,
                            const std::string& signature, const int* argument,
                            bool* answer) override;
  // Takes any class and method: there are no Java declarations to check against.
  JavaCallResult registerNative(const std::string& className, const std::string& method,
                                const std::string& signature, IntHandler handler) override;

 private:
  // Shared with answers posted to the main thread, which run only while it is alive.
  // By class, method and signature; booleans travel as 0 or 1.
  struct Natives {
    std::mutex mutex;
    std::map<std::tuple<std::string, std::string, std::string>, IntHandler> handlers;
  };

  void post(const std::string& className, const std::string& method, const char* signature,
            int value, double delaySeconds);
  void deliver(const std::string& className, const std::string& method, const char* signature,
               int value);

  mutable std::mutex mutex_;
  std::map<std::tuple<std::string, std::string, std::string>, Body> methods_;
  std::vector<Call> calls_;
  std::shared_ptr<Natives> natives_;
  // Last member: its worker is joined before the members it reaches go away.
  std::unique_ptr<DelayedRunner> runner_;
};

}  // namespace engine
