#include "ui/UnitWnd.h"

engine::RefPtr<UnitWnd> UnitWnd::create() {
  return engine::initOrNull(new UnitWnd);
}

bool UnitWnd::init() {
  return WndBase::init("UI/UnitWnd.csb", s_nGreyAlpha);
}
