// ui: ExitWnd, the confirmation the player gives before leaving the game.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class ExitWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 13;

  static engine::RefPtr<ExitWnd> create();

  // Loads "UI/ExitWnd.csb" and hooks "btnConfirm" and "btnClose".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

  // Ends the application through the engine.
  void OnConfirm();
  // Hides the window; the game goes on.
  void OnCancel();

 protected:
  ExitWnd() = default;
};
