// ui: MainWnd, the stage map the menu scene shows, with the way to the roster and items.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class MainWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 1;

  static engine::RefPtr<MainWnd> create();

  // Loads "UI/MainWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  MainWnd() = default;
};
