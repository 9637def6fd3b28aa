// The library's JNI face: JNI_OnLoad, which System.loadLibrary runs, and the native methods of
// the app's Java classes, found by the VM under their JNI names. Each runs on the Java thread
// that calls it; the activity's own natives run on the thread that drives the frames.
#include <jni.h>

#include <memory>
#include <string>

#include "HostSession.h"
#include "JniNames.h"
#include "bridge/ADManager.h"
#include "bridge/ActivityBridge.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/JniBridge.h"

namespace {

// The string's UTF-8 bytes; empty for null or when the VM cannot give them.
std::string ToString(JNIEnv* env, jstring text) {
  if (text == nullptr) return {};
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) return {};
  std::string copy(chars);
  env->ReleaseStringUTFChars(text, chars);
  return copy;
}

}  // namespace

// The VM outlives the library, so the bridge keeps it for the process.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  engine::JavaBridge::setShared(std::make_unique<engine::JniBridge>(vm));
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT jboolean JNICALL VARNOK_JNI_ACTIVITY(nativeStart)(JNIEnv* env, jclass /*type*/,
                                                                       jstring assets,
                                                                       jstring dataDir) {
  return varnok::host::Start(ToString(env, assets), ToString(env, dataDir)) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL VARNOK_JNI_ACTIVITY(nativeSetConfigPort)(JNIEnv* /*env*/,
                                                                               jclass /*type*/,
                                                                               jint port) {
  return varnok::host::SetConfigPort(port) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL VARNOK_JNI_ACTIVITY(nativeStep)(JNIEnv* /*env*/,
                                                                      jclass /*type*/,
                                                                      jint frames) {
  return varnok::host::Step(frames) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL VARNOK_JNI_ACTIVITY(nativeTouch)(JNIEnv* /*env*/, jclass /*type*/,
                                                                   jint phase, jfloat x, jfloat y) {
  varnok::host::Touch(phase, x, y);
}

extern "C" JNIEXPORT void JNICALL VARNOK_JNI_ACTIVITY(nativeBack)(JNIEnv* /*env*/,
                                                                  jclass /*type*/) {
  varnok::host::Back();
}

extern "C" JNIEXPORT void JNICALL VARNOK_JNI_ACTIVITY(nativePause)(JNIEnv* /*env*/,
                                                                   jclass /*type*/) {
  varnok::host::Pause();
}

extern "C" JNIEXPORT void JNICALL VARNOK_JNI_ACTIVITY(nativeResume)(JNIEnv* /*env*/,
                                                                    jclass /*type*/) {
  varnok::host::Resume();
}

// The game's two callbacks, until start-up binds the same methods through RegisterNatives. Both
// only post the answer to the main thread, where the manager takes it.
extern "C" JNIEXPORT void JNICALL VARNOK_JNI_ACTIVITY(onQuitResult)(JNIEnv* /*env*/,
                                                                    jclass /*type*/,
                                                                    jboolean answer) {
  ActivityBridge::OnQuitResult(answer == JNI_TRUE);
}

extern "C" JNIEXPORT void JNICALL VARNOK_JNI_AD(onPlayVideoResult)(JNIEnv* /*env*/, jclass /*type*/,
                                                                   jboolean watched) {
  ADManager::OnPlayVideoAdResult(watched == JNI_TRUE);
}
