// ui: ItemWnd, the battle items: buying and upgrading mines, freeze and rockets.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class ItemWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 5;

  static engine::RefPtr<ItemWnd> create();

  // Loads "UI/ItemWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  ItemWnd() = default;
};
