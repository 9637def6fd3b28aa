#include "ui/MainWnd.h"

engine::RefPtr<MainWnd> MainWnd::create() {
  return engine::initOrNull(new MainWnd);
}

bool MainWnd::init() {
  return WndBase::init("UI/MainWnd.csb", s_nGreyAlpha);
}
