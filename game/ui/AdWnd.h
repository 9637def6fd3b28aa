// ui: AdWnd, the offer the menu shows at the first start and on the back key: one of three
// pictures, a pulsing button that opens the offer through the activity, and a close button
// that, after a back-key opening, asks whether to leave the game.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

namespace engine {
class ImageView;
}

class AdWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 15;
  // The pictures are "UI/AdWnd/ad1.png" to "UI/AdWnd/ad3.png".
  static constexpr int s_nPictureCount = 3;
  // The confirm button grows to this scale and back, each way in s_fPulseTime seconds.
  static constexpr float s_fPulseScale = 1.1f;
  static constexpr float s_fPulseTime = 0.2f;
  // The mode in which closing the window opens the exit window.
  static constexpr int s_nModeExitOnClose = 1;

  static engine::RefPtr<AdWnd> create();

  // Loads "UI/AdWnd.csb", finds "bg" and hooks "btnConfirm" and "btnClose".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Mode 0, the confirm button pulsing afresh, and a picture drawn from the shared random
  // generator.
  void OnShow() override;
  // Resumes the battle scene when one is running.
  void OnHide() override;
  // Any message sets the mode to `a`.
  void OnMsg(const std::string& name, int a, int b) override;

  // Opens the offer through the activity, then hides the window.
  void OnConfirmClick();
  // Hides the window, then in mode 1 shows the exit window.
  void OnCloseClick();

  int GetMode() const { return m_mode; }
  // The picture shown, 1 to 3; 0 before the first show.
  int GetPicture() const { return m_picture; }

 protected:
  AdWnd() = default;

 private:
  engine::ImageView* m_bg = nullptr;
  engine::Node* m_confirm = nullptr;
  int m_mode = 0;
  int m_picture = 0;
};
