// ui: SettingsWnd, the settings the menu opens: music and effect volumes on sliders heard while
// they move, the music and effect switches, and the progress reset behind a confirmation.
#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "ui/WndBase.h"

class SettingsWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 7;
  // The effect a moving effect slider plays at its new volume.
  static constexpr int s_nSampleSound = 300;
  static constexpr const char* s_szSoundOnImage = "UI/Common/btnSound.png";
  static constexpr const char* s_szSoundOffImage = "UI/Common/btnSoundClose.png";

  static engine::RefPtr<SettingsWnd> create();

  // Loads "UI/SettingsWnd.csb", puts in the string table's texts and hooks the widgets.
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // The sliders and switches as the sound manager has them; the confirmation hidden.
  void OnShow() override;

  // Each slider sets its volume (percent / 100) while the finger moves it.
  void OnMusicSlide(float percent);
  void OnEffectSlide(float percent);
  void OnMusicSwitch();
  void OnEffectSwitch();
  // Shows the confirmation; OnResetConfirm resets the progress, OnResetCancel only hides it.
  void OnResetClick();
  void OnResetConfirm();
  void OnResetCancel();
  void OnCloseClick();

  bool IsConfirmShown() const;

 protected:
  SettingsWnd() = default;

 private:
  void ShowSwitches();

  engine::Slider* m_musicSlider = nullptr;
  engine::Slider* m_effectSlider = nullptr;
  engine::Button* m_musicButton = nullptr;
  engine::Button* m_effectButton = nullptr;
  engine::Node* m_confirm = nullptr;
};
