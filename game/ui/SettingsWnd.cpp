/*
 * Connects two sliders and two switches to SoundManager and runs the reset of progress behind a
 * question. No sound state is kept here: OnShow and ShowSwitches read it back from SoundManager,
 * so the widgets follow what it reports. The reset takes two steps, btnReset revealing the
 * "confirm" node and btnYes carrying it out. After a successful reset the map, if visible, is
 * shown again to pick up the new progress.
 */
#include "ui/SettingsWnd.h"

#include "fx/SoundManager.h"
#include "save/SaveDataCenter.h"
#include "ui/MainWnd.h"
#include "ui/UIManager.h"

engine::RefPtr<SettingsWnd> SettingsWnd::create() {
  return engine::initOrNull(new SettingsWnd);
}

bool SettingsWnd::init() {
  if (!WndBase::init("UI/SettingsWnd.csb", s_nGreyAlpha)) return false;
  engine::Node* root = m_root.get();
  // The second name is the widget and the third the key of its text, so the layout's own captions
  // are not relied on.
  ShowString(root, "title", "settingsTitle");
  ShowString(root, "musicText", "settingsMusic");
  ShowString(root, "effectText", "settingsEffect");
  ShowString(root, "btnReset", "settingsReset");
  ShowString(root, "confirmText", "settingsResetAsk");
  ShowString(root, "btnYes", "settingsYes");
  ShowString(root, "btnNo", "settingsNo");

  m_musicSlider = FindWidget<engine::Slider>(root, "musicSlider");
  m_effectSlider = FindWidget<engine::Slider>(root, "effectSlider");
  m_musicButton = FindWidget<engine::Button>(root, "btnMusic");
  m_effectButton = FindWidget<engine::Button>(root, "btnEffect");
  // A plain node is enough, as this panel is just shown and hidden; its two buttons are looked up
  // from the root.
  m_confirm = GetWidgetByName(root, "confirm");
  if (m_musicSlider != nullptr) {
    m_musicSlider->setChangeCallback([this](engine::Slider& s) { OnMusicSlide(s.percent()); });
  }
  if (m_effectSlider != nullptr) {
    m_effectSlider->setChangeCallback([this](engine::Slider& s) { OnEffectSlide(s.percent()); });
  }
  HookClick(m_musicButton, [this] { OnMusicSwitch(); });
  HookClick(m_effectButton, [this] { OnEffectSwitch(); });
  HookClick(GetWidgetByName(root, "btnReset"), [this] { OnResetClick(); });
  HookClick(GetWidgetByName(root, "btnYes"), [this] { OnResetConfirm(); });
  HookClick(GetWidgetByName(root, "btnNo"), [this] { OnResetCancel(); });
  HookClick(GetWidgetByName(root, "btnClose"), [this] { OnCloseClick(); });
  return true;
}

void SettingsWnd::OnShow() {
  WndBase::OnShow();
  const SoundManager* sound = SoundManager::GetInstance();
  // Sliders count in percent and SoundManager in fractions, so a volume of 0.35 puts the slider at
  // 35; the slide handlers divide by 100 to go back.
  if (m_musicSlider != nullptr) m_musicSlider->setPercent(sound->GetMusicVolume() * 100);
  if (m_effectSlider != nullptr) m_effectSlider->setPercent(sound->GetEffectVolume() * 100);
  ShowSwitches();
  // A question left open when the window was last closed must not greet the player again.
  if (m_confirm != nullptr) m_confirm->setVisible(false);
}

void SettingsWnd::OnMusicSlide(float percent) {
  SoundManager::GetInstance()->SetMusicVolume(percent / 100);
}

void SettingsWnd::OnEffectSlide(float percent) {
  SoundManager* sound = SoundManager::GetInstance();
  // The volume is set before the sample plays, so the player hears the level just chosen.
  sound->SetEffectVolume(percent / 100);
  // The sample's own shortest interval keeps a fast drag from piling plays up.
  sound->PlayEffect(s_nSampleSound);
}

void SettingsWnd::OnMusicSwitch() {
  SoundManager* sound = SoundManager::GetInstance();
  // Flips the music alone, whereas the map's sound button sets music and effects together.
  sound->SwitchMusic(!sound->IsMusicOpen());
  ShowSwitches();
}

void SettingsWnd::OnEffectSwitch() {
  SoundManager* sound = SoundManager::GetInstance();
  sound->SwitchEffect(!sound->IsEffectOpen());
  ShowSwitches();
}

// Called after each switch and on showing. It asks SoundManager for both states and does not
// assume the requested change took hold.
void SettingsWnd::ShowSwitches() {
  const SoundManager* sound = SoundManager::GetInstance();
  if (m_musicButton != nullptr) {
    m_musicButton->loadTextureNormal(sound->IsMusicOpen() ? s_szSoundOnImage : s_szSoundOffImage);
  }
  if (m_effectButton != nullptr) {
    m_effectButton->loadTextureNormal(sound->IsEffectOpen() ? s_szSoundOnImage : s_szSoundOffImage);
  }
}

// Nothing is erased yet. In a layout without the panel this button has no effect.
void SettingsWnd::OnResetClick() {
  if (m_confirm != nullptr) m_confirm->setVisible(true);
}

void SettingsWnd::OnResetConfirm() {
  // The question goes away whether or not the reset succeeds; after a failure the player starts
  // again from btnReset.
  if (m_confirm != nullptr) m_confirm->setVisible(false);
  UIManager* ui = UIManager::GetInstance();
  if (!SaveDataCenter::GetInstance()->ResetProgress()) {
    ui->FloatMessage("settingsResetFailed");
    // Leaves before the selected stage and the map are touched, so a failed reset shows nothing
    // but its message.
    return;
  }
  // The selection is stored apart from the call above, so it is put back to the first stage here.
  SaveDataCenter::GetInstance()->SetSelStageIndex(0);
  // The map shows its stars, locks and arrow afresh.
  if (ui->IsWndVisible(MainWnd::s_nWndType)) ui->ShowWndByType(MainWnd::s_nWndType);
  ui->FloatMessage("settingsResetDone");
}

void SettingsWnd::OnResetCancel() {
  if (m_confirm != nullptr) m_confirm->setVisible(false);
}

void SettingsWnd::OnCloseClick() {
  UIManager::GetInstance()->HideWndByID(GetWndID());
}

// Tells whether the reset question is open; false as well when the layout has no such panel.
bool SettingsWnd::IsConfirmShown() const {
  return m_confirm != nullptr && m_confirm->isVisible();
}
