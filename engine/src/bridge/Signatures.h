// bridge: the JNI signatures of the call shapes the bridge supports.
#pragma once

namespace engine::signatures {

constexpr const char* kBoolNoArgs = "()Z";
constexpr const char* kVoidNoArgs = "()V";
constexpr const char* kVoidInt = "(I)V";
// Native entry points only.
constexpr const char* kVoidBool = "(Z)V";

}  // namespace engine::signatures
