#include "ui/AdWnd.h"

engine::RefPtr<AdWnd> AdWnd::create() {
  return engine::initOrNull(new AdWnd);
}

bool AdWnd::init() {
  return WndBase::init("UI/AdWnd.csb", s_nGreyAlpha);
}
