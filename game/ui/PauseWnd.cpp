#include "ui/PauseWnd.h"

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "engine/core/Core.h"
#include "save/EnergyManager.h"
#include "ui/UIManager.h"

engine::RefPtr<PauseWnd> PauseWnd::create() {
  return engine::initOrNull(new PauseWnd);
}

bool PauseWnd::init() {
  if (!WndBase::init("UI/PauseWnd.csb", s_nGreyAlpha)) return false;
  HookClick(GetWidgetByName(m_root.get(), "btnContinue"), [this] { OnContinueClick(); });
  HookClick(GetWidgetByName(m_root.get(), "btnRetry"), [this] { OnRetryClick(); });
  HookClick(GetWidgetByName(m_root.get(), "btnReturn"), [this] { OnReturnClick(); });
  return true;
}

void PauseWnd::OnShow() {
  WndBase::OnShow();
  // A paused battle and its window run at the normal speed from here on.
  if (GameScene* battle = GameScene::GetInstance()) battle->SetGameSpeed(1);
  PauseBattleScene();
}

void PauseWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
}

void PauseWnd::OnContinueClick() {
  UIManager::GetInstance()->HideWndByID(GetWndID());
}

void PauseWnd::OnRetryClick() {
  if (!EnergyManager::GetInstance()->UseEnergy(1)) return;
  // The window stays marked visible: the scene change takes it away, the next show pauses the
  // new battle afresh.
  if (const engine::RefPtr<GameScene> battle = GameScene::create()) {
    engine::Core::instance().replaceScene(battle);
  }
}

void PauseWnd::OnReturnClick() {
  if (const engine::RefPtr<MainScene> menu = MainScene::create()) {
    engine::Core::instance().replaceScene(menu);
  }
}
