#include "ui/ExitWnd.h"

engine::RefPtr<ExitWnd> ExitWnd::create() {
  return engine::initOrNull(new ExitWnd);
}

bool ExitWnd::init() {
  return WndBase::init("UI/ExitWnd.csb", s_nGreyAlpha);
}
