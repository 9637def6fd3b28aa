// ui: ResultWnd, the end of a battle: stars, prize and the way back, holding the battle while
// shown.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class ResultWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 3;

  static engine::RefPtr<ResultWnd> create();

  // Loads "UI/ResultWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Pause the battle scene, all but this window, while shown; resume it when hidden.
  void OnShow() override;
  void OnHide() override;

 protected:
  ResultWnd() = default;
};
