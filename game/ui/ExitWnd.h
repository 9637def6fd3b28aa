// ui: ExitWnd, the confirmation the player gives before leaving the game.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class ExitWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 13;

  static engine::RefPtr<ExitWnd> create();

  // Loads "UI/ExitWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  ExitWnd() = default;
};
