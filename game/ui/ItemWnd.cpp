#include "ui/ItemWnd.h"

engine::RefPtr<ItemWnd> ItemWnd::create() {
  return engine::initOrNull(new ItemWnd);
}

bool ItemWnd::init() {
  return WndBase::init("UI/ItemWnd.csb", s_nGreyAlpha);
}
