#include "ui/ResultWnd.h"

engine::RefPtr<ResultWnd> ResultWnd::create() {
  return engine::initOrNull(new ResultWnd);
}

bool ResultWnd::init() {
  return WndBase::init("UI/ResultWnd.csb", s_nGreyAlpha);
}

void ResultWnd::OnShow() {
  WndBase::OnShow();
  PauseBattleScene();
}

void ResultWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
}
