#include "bridge/ADManager.h"

#include <utility>

#include "BuildSettings.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Core.h"

std::unique_ptr<ADManager> ADManager::s_pInstance;

ADManager* ADManager::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new ADManager);
  return s_pInstance.get();
}

void ADManager::ResetForTest() {
  s_pInstance.reset();
}

bool ADManager::Create() {
  // The bridge already runs the handler on the main thread, so it delivers directly.
  const engine::JavaCallResult routed = engine::JavaBridge::shared().registerNativeVoidBool(
      build::kJavaAdClass, kResultNative,
      [](bool watched) { ADManager::GetInstance()->m_callback.Answer(watched); });
  static_cast<void>(routed);
  return true;
}

bool ADManager::GetCanPlayVideoAd() const {
  bool ready = false;
  return engine::JavaBridge::shared().callStaticBool(build::kJavaAdClass, kCanPlayMethod, "()Z",
                                                     &ready) == engine::JavaCallResult::Ok &&
         ready;
}

bool ADManager::PlayVideoAd(VideoCallback callback) {
  if (!GetCanPlayVideoAd() || !callback) return false;
  m_callback.Set(std::move(callback));
  return engine::JavaBridge::shared().callStaticVoid(build::kJavaAdClass, kPlayMethod, "()V") ==
         engine::JavaCallResult::Ok;
}

void ADManager::OnPlayVideoAdResult(bool watched) {
  // The manager is looked up when the task runs, never captured here on the Java thread.
  engine::Core::instance().postTask(
      [watched] { ADManager::GetInstance()->m_callback.Answer(watched); });
}
