/*
 * Checks signatures and handlers on behalf of whichever bridge is shared, then hands the call to
 * that bridge's callStatic() or registerNative(). Those two cover all the shapes: a null argument
 * pointer means no argument, a null answer pointer means a void method, and a bool handler is
 * wrapped as one taking an int.
 */
#include "engine/bridge/JavaBridge.h"

#include <utility>

#include "bridge/Signatures.h"
#include "engine/bridge/DesktopJavaSide.h"

namespace engine {
namespace {

// The desktop side is built on first use and stays until another bridge is set.
std::unique_ptr<JavaBridge>& sharedSlot() {
  static std::unique_ptr<JavaBridge> bridge = std::make_unique<DesktopJavaSide>();
  return bridge;
}

}  // namespace

JavaBridge& JavaBridge::shared() {
  return *sharedSlot();
}

// Destroys the bridge set before, so a reference from shared() must not be kept across this call.
// Null installs a new desktop side with nothing defined.
void JavaBridge::setShared(std::unique_ptr<JavaBridge> bridge) {
  sharedSlot() = bridge ? std::move(bridge) : std::make_unique<DesktopJavaSide>();
}

JavaCallResult JavaBridge::callStaticBool(const std::string& className, const std::string& method,
                                          const std::string& signature, bool* answer) {
  if (signature != signatures::kBoolNoArgs) return JavaCallResult::BadSignature;
  if (!answer) return JavaCallResult::Failed;
  // The result goes through a local, so the caller's variable changes only when the call succeeds.
  bool value = false;
  const JavaCallResult result = callStatic(className, method, signature, nullptr, &value);
  if (result == JavaCallResult::Ok) *answer = value;
  return result;
}

JavaCallResult JavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                          const std::string& signature) {
  // The exact match matters because a bridge may choose the kind of call from the null answer and
  // not from the signature.
  if (signature != signatures::kVoidNoArgs) return JavaCallResult::BadSignature;
  return callStatic(className, method, signature, nullptr, nullptr);
}

JavaCallResult JavaBridge::callStaticVoidInt(const std::string& className,
                                             const std::string& method,
                                             const std::string& signature, int argument) {
  if (signature != signatures::kVoidInt) return JavaCallResult::BadSignature;
  // The pointer refers to this call's own parameter, so it is good only until callStatic()
  // returns.
  return callStatic(className, method, signature, &argument, nullptr);
}

JavaCallResult JavaBridge::registerNativeVoidInt(const std::string& className,
                                                 const std::string& method, IntHandler handler) {
  if (!handler) return JavaCallResult::Failed;
  return registerNative(className, method, signatures::kVoidInt, std::move(handler));
}

JavaCallResult JavaBridge::registerNativeVoidBool(const std::string& className,
                                                  const std::string& method, BoolHandler handler) {
  // Tested before wrapping, since the lambda below would count as a handler even around an empty
  // one.
  if (!handler) return JavaCallResult::Failed;
  return registerNative(className, method, signatures::kVoidBool,
                        [handler = std::move(handler)](int value) { handler(value != 0); });
}

}  // namespace engine
