// ui: MainWnd, the stage map the menu scene shows: the stage buttons with their numbers, stars
// and locks over scrolling pages, the gold and lives counters, the sound switch and the ways to
// the roster, the items, the settings and the almanac. Touching an open stage spends a life and
// starts its battle.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fx/ParticleBase.h"
#include "ui/WndBase.h"

class MainWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 1;
  // Pages and the stages of one page are searched up to this number.
  static constexpr int s_nMaxSearch = 100;
  static constexpr const char* s_szStarImage = "UI/MainWnd/stageStar000%d.png";
  static constexpr const char* s_szSoundOnImage = "UI/Common/btnSound.png";
  static constexpr const char* s_szSoundOffImage = "UI/Common/btnSoundClose.png";

  // One stage of the map; its place in the list is the stage index. Non-owning: the layout owns
  // the widgets. A stage without one of its children has null there and leaves that part out.
  struct sStageBtnInfo {
    engine::Widget* node = nullptr;
    engine::Button* btn = nullptr;
    engine::Text* num = nullptr;
    engine::ImageView* star = nullptr;
  };

  static engine::RefPtr<MainWnd> create();

  // Loads "UI/MainWnd.csb", finds the stages page by page and numbers them, hooks the buttons,
  // makes the two upgrade flags and the arrow, and listens for "EVENT_GLOBALDATA_CHANGE".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Stars and locks, the map centred on the highest open stage with the arrow on it, the sound
  // switch's look, the upgrade flags; starts the counters' per-frame update.
  void OnShow() override;
  // Stops the per-frame update.
  void OnHide() override;
  // The gold (none below 0), and the lives or the time to the next life as "m:ss".
  void update(float dt) override;

  // Stars and the enabled state of one stage, or of every stage for -1.
  void UpdateStageInfo(int index);
  // Shows each flag while something behind its button can be bought with the gold.
  void UpdateUpgradeFlag();

  void OnStageClick(int index);
  void OnSoundClick();
  void OnUnitClick();
  void OnItemClick();
  void OnSettingsClick();
  void OnAlmanacClick();
  void OnGlobalDataChangeEvent();

  const std::vector<sStageBtnInfo>& GetStageBtns() const { return m_stages; }
  // The stage the arrow hangs on: the highest open one, at most the last; -1 without stages.
  int GetCurrentStage() const;
  // Non-owning; null when the effect cannot be built.
  ParticleBase* GetArrow() const { return m_arrow.get(); }
  ParticleBase* GetUnitFlag() const { return m_unitFlag; }
  ParticleBase* GetItemFlag() const { return m_itemFlag; }

 protected:
  MainWnd() = default;

 private:
  void FindStages();
  void CentreOn(const engine::Node& stage);
  void ShowSoundState(bool on);

  engine::ScrollView* m_scrollView = nullptr;
  std::vector<sStageBtnInfo> m_stages;
  engine::Button* m_soundButton = nullptr;
  engine::Text* m_coinText = nullptr;
  engine::Text* m_lifeText = nullptr;
  // Owned by their buttons.
  ParticleBase* m_unitFlag = nullptr;
  ParticleBase* m_itemFlag = nullptr;
  engine::RefPtr<ParticleBase> m_arrow;
};
