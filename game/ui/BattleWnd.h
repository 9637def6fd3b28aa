// ui: BattleWnd, the battle's HUD: unit cards, money, items, lanes and the pause button.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class BattleWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 0;

  static engine::RefPtr<BattleWnd> create();

  // Loads "UI/BattleWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  BattleWnd() = default;
};
