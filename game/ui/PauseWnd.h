// ui: PauseWnd, the pause menu over a battle, which holds the battle while it is shown: go on,
// retry the stage for one life, or return to the stage map.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class PauseWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 2;

  static engine::RefPtr<PauseWnd> create();

  // Loads "UI/PauseWnd.csb" and hooks "btnContinue", "btnRetry" and "btnReturn".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Pause the battle scene, all but this window, while shown; resume it when hidden.
  void OnShow() override;
  void OnHide() override;

  // Hides the window; the battle goes on.
  void OnContinueClick();
  // Spends one life and starts the selected stage afresh; nothing, the window staying open,
  // when no life can be spent.
  void OnRetryClick();
  // Back to the stage map; no life is spent or given back.
  void OnReturnClick();

 protected:
  PauseWnd() = default;
};
