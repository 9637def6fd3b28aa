/*
 * Keeps the application in a function-local static, so repeated calls return the same object.
 */
#include "app/AppInit.h"

#include <memory>

#include "app/GameApp.h"
#include "engine/base/Log.h"

extern "C" engine::Application* VarnokAppInit() {
  static std::unique_ptr<GameApp> s_pApp;
  engine::logDebug("Varnok", "VarnokAppInit");
  if (!s_pApp) s_pApp = std::make_unique<GameApp>();
  return s_pApp.get();
}
