/*
 * Keeps the application in a function-local static, so later hook calls return the same pointer,
 * and hands an in-range port to HttpManager.
 */
#include "app/AppInit.h"

#include <memory>

#include "app/GameApp.h"
#include "bridge/HttpManager.h"
#include "engine/base/Log.h"

extern "C" engine::Application* VarnokAppInit() {
  static std::unique_ptr<GameApp> s_pApp;
  engine::logDebug("Varnok", "VarnokAppInit");
  if (!s_pApp) s_pApp = std::make_unique<GameApp>();
  return s_pApp.get();
}

extern "C" bool VarnokSetConfigPort(int port) {
  if (port < 1 || port > 65535) return false;
  HttpManager::GetInstance()->SetServer("127.0.0.1", port);
  return true;
}
