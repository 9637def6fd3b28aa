#include "app/MainScene.h"

#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "fx/SoundManager.h"
#include "guide/GuidManager.h"
#include "ui/AdWnd.h"
#include "ui/ExitWnd.h"
#include "ui/MainWnd.h"
#include "ui/UIManager.h"

bool MainScene::s_bOfferShown = false;

engine::RefPtr<MainScene> MainScene::create() {
  return engine::initOrNull(new MainScene);
}

bool MainScene::init() {
  if (!Scene::init()) return false;
  UIManager* ui = UIManager::GetInstance();
  ui->SetCanvas(this);
  ui->ShowWndByType(MainWnd::s_nWndType);
  SoundManager::GetInstance()->PlayBackMusic(s_nMusicID, true);

  const engine::RefPtr<engine::KeyboardListener> keys = engine::KeyboardListener::create();
  keys->onReleased = [this](int keyCode) { OnKeyRelese(keyCode); };
  engine::Core::instance().events().addListener(keys, this);
  // Idle here: lessons start only in battles, but the layer marks the first game.
  if (engine::RefPtr<GuidManager> guide = GuidManager::create()) addChild(guide);

  if (!s_bOfferShown) {
    s_bOfferShown = true;
    ui->ShowWndByType(AdWnd::s_nWndType);
  }
  return true;
}

void MainScene::OnKeyRelese(int keyCode) {
  if (keyCode != engine::keys::kBack) return;
  UIManager* ui = UIManager::GetInstance();
  if (ui->IsWndVisible(ExitWnd::s_nWndType)) {
    ui->HideWndByType(ExitWnd::s_nWndType);
    return;
  }
  // Showing the offer resets its mode, so the message that sets it comes second.
  ui->ShowWndByType(AdWnd::s_nWndType);
  ui->OnMsgByType(AdWnd::s_nWndType, "", 1, 0);
}
