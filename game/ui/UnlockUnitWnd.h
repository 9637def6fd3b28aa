// ui: UnlockUnitWnd, the notice of a newly unlocked unit line, holding the battle while shown.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class UnlockUnitWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 6;

  static engine::RefPtr<UnlockUnitWnd> create();

  // Loads "UI/UnlockUnitWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Pause the battle scene, all but this window, while shown; resume it when hidden.
  void OnShow() override;
  void OnHide() override;

 protected:
  UnlockUnitWnd() = default;
};
