#include "ui/BattleWnd.h"

engine::RefPtr<BattleWnd> BattleWnd::create() {
  return engine::initOrNull(new BattleWnd);
}

bool BattleWnd::init() {
  return WndBase::init("UI/BattleWnd.csb", s_nGreyAlpha);
}
