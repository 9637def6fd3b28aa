#include "ui/UnlockUnitWnd.h"

engine::RefPtr<UnlockUnitWnd> UnlockUnitWnd::create() {
  return engine::initOrNull(new UnlockUnitWnd);
}

bool UnlockUnitWnd::init() {
  return WndBase::init("UI/UnlockUnitWnd.csb", s_nGreyAlpha);
}

void UnlockUnitWnd::OnShow() {
  WndBase::OnShow();
  PauseBattleScene();
}

void UnlockUnitWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
}
