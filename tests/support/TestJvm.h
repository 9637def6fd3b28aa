// The process's one Java VM for the tests of the JNI path, on the class files they compiled.
#pragma once

#include <jni.h>

#include <string>

namespace engine::testing {

// Made on the first call, with that call's class path, and never destroyed (a second VM cannot
// be created); null when the VM cannot start. -Xrs leaves SIGINT, SIGTERM and SIGQUIT to the test
// runner; the VM still handles SIGSEGV itself and chains the faults that are not its own to the
// handler installed before it (a sanitizer's). No attach listener: its thread races the VM's exit
// handler under the thread sanitizer.
inline JavaVM* TestJvm(const std::string& classPath) {
  static JavaVM* const vm = [&classPath] {
    std::string classPathOption = "-Djava.class.path=" + classPath;
    std::string reduceSignals = "-Xrs";
    std::string noAttach = "-XX:+DisableAttachMechanism";
    JavaVMOption options[3] = {};
    options[0].optionString = classPathOption.data();
    options[1].optionString = reduceSignals.data();
    options[2].optionString = noAttach.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    void* env = nullptr;
    return JNI_CreateJavaVM(&created, &env, &args) == JNI_OK ? created : nullptr;
  }();
  return vm;
}

}  // namespace engine::testing
