// ui: UnitWnd, the unit roster: upgrading and evolving the player's unit lines.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class UnitWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 4;

  static engine::RefPtr<UnitWnd> create();

  // Loads "UI/UnitWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  UnitWnd() = default;
};
