// ui: PauseWnd, the pause menu over a battle, which holds the battle while it is shown.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class PauseWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 2;

  static engine::RefPtr<PauseWnd> create();

  // Loads "UI/PauseWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Pause the battle scene, all but this window, while shown; resume it when hidden.
  void OnShow() override;
  void OnHide() override;

 protected:
  PauseWnd() = default;
};
