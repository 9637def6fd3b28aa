/*
 * The notice is filled through OnMsg, which needs the window attached to the canvas already.
 * Confirming goes through UIManager::HideWndByID to OnHide, which resumes the battle and opens the
 * result window, so hiding it by any other call has the same effect.
 */
#include "ui/UnlockUnitWnd.h"

#include "config/DataCenter.h"
#include "engine/ui/Text.h"
#include "ui/ResultWnd.h"
#include "ui/UIManager.h"
#include "ui/UnitPreview.h"

namespace {

constexpr float kPulseHalf = 0.5f;
constexpr float kPulseScale = 1.2f;
constexpr int kOutlineWidth = 2;

}  // namespace

engine::RefPtr<UnlockUnitWnd> UnlockUnitWnd::create() {
  return engine::initOrNull(new UnlockUnitWnd);
}

bool UnlockUnitWnd::init() {
  if (!WndBase::init("UI/UnlockUnitWnd.csb", s_nGreyAlpha)) return false;
  m_confirmButton = FindWidget<engine::Button>(m_root.get(), "btnConfirm");
  HookClick(m_confirmButton, [this] { OnConfirmClick(); });
  m_pos = GetWidgetByName(m_root.get(), "pos");
  if (auto* text = FindWidget<engine::Text>(m_root.get(), "text")) {
    text->enableOutline({0, 0, 0, 255}, kOutlineWidth);
  }
  return true;
}

void UnlockUnitWnd::OnShow() {
  WndBase::OnShow();
  PauseBattleScene();
  // One beat lasts 1 s, half growing and half shrinking. The tag lets a repeated show replace the
  // running pulse instead of adding another.
  Pulse(m_confirmButton, kPulseScale, kPulseHalf, true, s_nPulseActionTag);
}

void UnlockUnitWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
  UIManager::GetInstance()->ShowWndByType(ResultWnd::s_nWndType);
}

void UnlockUnitWnd::OnMsg(const std::string& /*name*/, int id, int /*b*/) {
  const sUnitUpgradeInfo* record = DataCenter::GetInstance()->GetUnitUpgradeInfo(id);
  if (record == nullptr || record->unitID < 1) return;
  // Recorded even when the layout has no "pos" to put a preview on.
  m_upgradeID = id;
  if (m_pos == nullptr) return;
  m_pos->removeAllChildren();
  if (engine::RefPtr<engine::Node> preview = CreateUnitPreview(*record)) {
    m_pos->addChild(preview);
  }
}

void UnlockUnitWnd::OnConfirmClick() {
  UIManager::GetInstance()->HideWndByID(GetWndID());
}
