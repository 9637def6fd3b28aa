/*
 * Sets itself as the window canvas first, then requests the HUD; init succeeds whatever comes of
 * that request.
 */
#include "app/GameUILayer.h"

#include "ui/BattleWnd.h"
#include "ui/UIManager.h"

engine::RefPtr<GameUILayer> GameUILayer::create() {
  return engine::initOrNull(new GameUILayer);
}

bool GameUILayer::init() {
  if (!Layer::init()) return false;
  UIManager* ui = UIManager::GetInstance();
  ui->SetCanvas(this);
  ui->ShowWndByType(BattleWnd::s_nWndType);
  return true;
}
