// ui: UnlockUnitWnd, the notice of a unit line the battle just unlocked, with its preview. It
// holds the battle while shown and hands over to the result window when confirmed.
#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "ui/WndBase.h"

class UnlockUnitWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 6;
  // The confirm button's pulse.
  static constexpr int s_nPulseActionTag = 0x55a2;

  static engine::RefPtr<UnlockUnitWnd> create();

  // Loads "UI/UnlockUnitWnd.csb", hooks "btnConfirm" and outlines "text".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Pauses the battle scene, all but this window; the confirm button pulses.
  void OnShow() override;
  // Resumes the battle scene and shows the result window.
  void OnHide() override;
  // `id` is the unlocked line's upgrade record: its preview goes on "pos". A missing record or
  // one without a unit changes nothing. The name and `b` are not used.
  void OnMsg(const std::string& name, int id, int b) override;

  void OnConfirmClick();

  // The upgrade id last shown; 0 before any.
  int GetUpgradeID() const { return m_upgradeID; }

 protected:
  UnlockUnitWnd() = default;

 private:
  engine::Button* m_confirmButton = nullptr;
  engine::Node* m_pos = nullptr;
  int m_upgradeID = 0;
};
