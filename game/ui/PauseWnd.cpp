#include "ui/PauseWnd.h"

engine::RefPtr<PauseWnd> PauseWnd::create() {
  return engine::initOrNull(new PauseWnd);
}

bool PauseWnd::init() {
  return WndBase::init("UI/PauseWnd.csb", s_nGreyAlpha);
}

void PauseWnd::OnShow() {
  WndBase::OnShow();
  PauseBattleScene();
}

void PauseWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
}
