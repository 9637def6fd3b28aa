/*
 * Asks whether to leave the game: confirming ends the engine's main object, while closing hides
 * this window through UIManager, by the ID the window itself carries.
 */
#include "ui/ExitWnd.h"

#include "engine/core/Core.h"
#include "ui/UIManager.h"

engine::RefPtr<ExitWnd> ExitWnd::create() {
  return engine::initOrNull(new ExitWnd);
}

bool ExitWnd::init() {
  if (!WndBase::init("UI/ExitWnd.csb", s_nGreyAlpha)) return false;
  HookClick(GetWidgetByName(m_root.get(), "btnConfirm"), [this] { OnConfirm(); });
  HookClick(GetWidgetByName(m_root.get(), "btnClose"), [this] { OnCancel(); });
  return true;
}

void ExitWnd::OnConfirm() {
  engine::Core::instance().end();
}

void ExitWnd::OnCancel() {
  UIManager::GetInstance()->HideWndByID(GetWndID());
}
