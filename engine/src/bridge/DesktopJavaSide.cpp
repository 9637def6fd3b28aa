/*
 * Plays the Java side in plain C++, with one table of bodies for static methods and another of
 * handlers for native ones. A call finds its body, is recorded, and runs on the calling thread. An
 * answer travels the other way: it waits in the runner, the worker looks up the handler, and Core
 * runs that handler as a posted task. Each table has its own mutex, and neither is held while a
 * body or handler runs.
 */
#include "engine/bridge/DesktopJavaSide.h"

#include <algorithm>
#include <utility>

#include "bridge/DelayedRunner.h"
#include "bridge/Signatures.h"
#include "engine/base/Log.h"
#include "engine/core/Core.h"

namespace engine {
namespace {

constexpr const char* kTag = "DesktopJavaSide";

}  // namespace

// The natives are shared so that a task queued in Core can hold them weakly and notice when this
// object is gone.
DesktopJavaSide::DesktopJavaSide()
    : natives_(std::make_shared<Natives>()), runner_(std::make_unique<DelayedRunner>()) {}

DesktopJavaSide::~DesktopJavaSide() = default;

// The signature is part of the key, so overloads have separate bodies, and defining the same three
// again replaces the body. False means an unsupported signature or an empty body.
bool DesktopJavaSide::define(const std::string& className, const std::string& method,
                             const std::string& signature, Body body) {
  const bool supported = signature == signatures::kBoolNoArgs ||
                         signature == signatures::kVoidNoArgs || signature == signatures::kVoidInt;
  if (!supported || !body) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  methods_[{className, method, signature}] = std::move(body);
  return true;
}

void DesktopJavaSide::answerLater(const std::string& className, const std::string& method,
                                  int value, double delaySeconds) {
  post(className, method, signatures::kVoidInt, value, delaySeconds);
}

void DesktopJavaSide::answerLater(const std::string& className, const std::string& method,
                                  bool value, double delaySeconds) {
  // A bool travels as 1 or 0 in the int, and its signature keeps it from reaching an int handler
  // of the same name.
  post(className, method, signatures::kVoidBool, value ? 1 : 0, delaySeconds);
}

void DesktopJavaSide::post(const std::string& className, const std::string& method,
                           const char* signature, int value, double delaySeconds) {
  // The names are copied because they must last through the delay. The signature can stay a
  // pointer, since both callers pass constants.
  runner_->runAfter(delaySeconds, [this, className, method, signature, value] {
    deliver(className, method, signature, value);
  });
}

std::vector<DesktopJavaSide::Call> DesktopJavaSide::calls() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

JavaCallResult DesktopJavaSide::callStatic(const std::string& className, const std::string& method,
                                           const std::string& signature, const int* argument,
                                           bool* answer) {
  Body body;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = methods_.find({className, method, signature});
    if (found == methods_.end()) {
      // A class counts as known once it has one method defined, so a wrong name or signature on it
      // reports MethodNotFound, not ClassNotFound.
      const bool classKnown = std::any_of(methods_.begin(), methods_.end(), [&](const auto& entry) {
        return std::get<0>(entry.first) == className;
      });
      return classKnown ? JavaCallResult::MethodNotFound : JavaCallResult::ClassNotFound;
    }
    // Copied so that it runs after the lock is released; a body may then call define() or
    // callStatic() itself.
    body = found->second;
    // Recorded before the body runs, so calls made inside it come later in the list. Failed
    // lookups are not recorded, and a missing argument is recorded as 0.
    calls_.push_back({className, method, signature, argument ? *argument : 0});
  }
  const bool result = body(argument ? *argument : 0);
  if (answer) *answer = result;
  return JavaCallResult::Ok;
}

// Accepts a class that has no methods defined, and replaces an earlier handler under the same key.
JavaCallResult DesktopJavaSide::registerNative(const std::string& className,
                                               const std::string& method,
                                               const std::string& signature, IntHandler handler) {
  const std::lock_guard<std::mutex> lock(natives_->mutex);
  natives_->handlers[{className, method, signature}] = std::move(handler);
  return JavaCallResult::Ok;
}

void DesktopJavaSide::deliver(const std::string& className, const std::string& method,
                              const char* signature, int value) {
  // Looked up when the delay is over, so a handler registered after answerLater() but before that
  // still gets the answer.
  IntHandler handler;
  {
    const std::lock_guard<std::mutex> lock(natives_->mutex);
    const auto found = natives_->handlers.find({className, method, signature});
    if (found != natives_->handlers.end()) handler = found->second;
  }
  if (!handler) {
    logDebug(kTag, "no native %s.%s%s registered: answer %d dropped", className.c_str(),
             method.c_str(), signature, value);
    return;
  }
  Core::instance().postTask(
      [alive = std::weak_ptr<Natives>(natives_), handler = std::move(handler), value] {
        // Checked when the task runs: if the natives are gone by then, the answer is dropped.
        if (const std::shared_ptr<Natives> natives = alive.lock()) handler(value);
      });
}

}  // namespace engine
