// ui: AdWnd, the video-ad offer the menu shows at the first start and on the back key.
#pragma once

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class AdWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 15;

  static engine::RefPtr<AdWnd> create();

  // Loads "UI/AdWnd.csb".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  AdWnd() = default;
};
