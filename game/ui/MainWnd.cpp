/*
 * Builds the stage list once from the layout and then keeps it in step with the saved progress.
 * init finds the widgets and makes the effects; OnShow brings stars, locks, scroll position, arrow
 * and flags up to date and starts the per-frame update of the counters, which OnHide stops. A
 * stage's place in m_stages is the index used for the save, the stage table and the click handler,
 * so the order in which FindStages adds them matters. Starting a battle replaces the whole scene,
 * while the other buttons open windows through UIManager.
 */
#include "ui/MainWnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/GameScene.h"
#include "app/Utils.h"
#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "save/EnergyManager.h"
#include "save/SaveDataCenter.h"
#include "ui/AlmanacWnd.h"
#include "ui/ItemWnd.h"
#include "ui/SettingsWnd.h"
#include "ui/UIManager.h"
#include "ui/UnitWnd.h"
#include "ui/UpgradeRules.h"

namespace {

constexpr const char* kArrowEffect = "Arrow";
const engine::Vec2 kUnitFlagPoint(104, 23);
const engine::Vec2 kItemFlagPoint(129, 23);
// Relative to the stage node the arrow hangs on, so one point serves whichever stage is current.
const engine::Vec2 kArrowPoint(8, 54);
constexpr float kArrowRotation = 90;
constexpr float kArrowScale = 2.0f;

std::string Numbered(const char* prefix, int number) {
  return prefix + std::to_string(number);
}

}  // namespace

engine::RefPtr<MainWnd> MainWnd::create() {
  return engine::initOrNull(new MainWnd);
}

bool MainWnd::init() {
  if (!WndBase::init("UI/MainWnd.csb", s_nGreyAlpha)) return false;
  m_scrollView = FindWidget<engine::ScrollView>(m_root.get(), "scrollView");
  if (m_scrollView != nullptr) m_scrollView->setScrollBarEnabled(false);
  FindStages();

  engine::Node* unitButton = GetWidgetByName(m_root.get(), "btnUnit");
  engine::Node* itemButton = GetWidgetByName(m_root.get(), "btnItem");
  m_soundButton = FindWidget<engine::Button>(m_root.get(), "btnSound");
  HookClick(unitButton, [this] { OnUnitClick(); });
  HookClick(itemButton, [this] { OnItemClick(); });
  HookClick(m_soundButton, [this] { OnSoundClick(); });
  HookClick(GetWidgetByName(m_root.get(), "btnSettings"), [this] { OnSettingsClick(); });
  HookClick(GetWidgetByName(m_root.get(), "btnAlmanac"), [this] { OnAlmanacClick(); });
  m_coinText = FindWidget<engine::Text>(GetWidgetByName(m_root.get(), "coin"), "num");
  m_lifeText = FindWidget<engine::Text>(GetWidgetByName(m_root.get(), "life"), "num");

  m_unitFlag = AttachUpgradeFlag(unitButton, kUnitFlagPoint, 1.0f);
  m_itemFlag = AttachUpgradeFlag(itemButton, kItemFlagPoint, 1.0f);
  // The arrow gets no parent here; OnShow hangs it on a stage. Until then the RefPtr member alone
  // keeps it, unlike the two flags, which their buttons own.
  m_arrow = ParticleManager::GetInstance()->CreateParticle(kArrowEffect);
  if (m_arrow) {
    m_arrow->setRotation(kArrowRotation);
    m_arrow->setPosition(kArrowPoint);
    m_arrow->setScale(kArrowScale);
  }
  // The flags are recomputed in OnShow as well, so an event ignored while the window is not
  // running leaves nothing stale.
  AddCustomEventListener("EVENT_GLOBALDATA_CHANGE", [this](void*) {
    if (isRunning()) OnGlobalDataChangeEvent();
  });
  return true;
}

// Walks bg1, bg2 and so on, and within each page stage1, stage2 and so on, stopping at the first
// missing name, so a gap in the numbering hides what follows it. Indices run on across pages: if
// bg1 holds 10 stages, stage1 of bg2 gets index 10.
void MainWnd::FindStages() {
  if (m_scrollView == nullptr) return;
  int number = 0;
  for (int page = 1; page <= s_nMaxSearch; ++page) {
    engine::Node* bg = GetWidgetByName(m_scrollView, Numbered("bg", page));
    if (bg == nullptr) break;
    for (int slot = 1; slot <= s_nMaxSearch; ++slot) {
      auto* node = FindWidget<engine::Widget>(bg, Numbered("stage", slot));
      if (node == nullptr) break;
      sStageBtnInfo info;
      info.node = node;
      info.btn = FindWidget<engine::Button>(node, "btn");
      info.num = FindWidget<engine::Text>(node, "num");
      info.star = FindWidget<engine::ImageView>(node, "star");
      const int index = static_cast<int>(m_stages.size());
      // Captures the index and not a pointer to the entry, since a later push_back can move the
      // vector's elements.
      HookClick(info.btn, [this, index] { OnStageClick(index); });
      if (info.num != nullptr) info.num->setString(std::to_string(++number));
      m_stages.push_back(info);
    }
  }
}

void MainWnd::OnShow() {
  WndBase::OnShow();
  UpdateStageInfo(-1);
  const int current = GetCurrentStage();
  // The index is -1 when the layout gave no stages; it must not reach m_stages then.
  if (current >= 0) {
    engine::Node* stage = m_stages[static_cast<size_t>(current)].node;
    if (m_scrollView != nullptr) ScrollToCentre(*m_scrollView, *stage);
    if (m_arrow) {
      // Moved without cleanup, so the effect keeps running where it goes.
      if (m_arrow->parent() != nullptr) m_arrow->removeFromParent(false);
      // m_arrow holds a reference throughout, so the effect survives the moment between leaving
      // its old stage and joining the new one.
      m_arrow->Restart();
      stage->addChild(m_arrow);
    }
  }
  ShowSoundState(SoundManager::GetInstance()->IsMusicOpen());
  // Either flag can be null when it could not be attached, hence the test on each.
  for (ParticleBase* flag : {m_unitFlag, m_itemFlag}) {
    if (flag != nullptr) flag->Restart();
  }
  UpdateUpgradeFlag();
  scheduleUpdate();
}

void MainWnd::OnHide() {
  WndBase::OnHide();
  unscheduleUpdate();
}

// Runs each frame while the window is shown, so gold and lives are read afresh and need no event.
void MainWnd::update(float /*dt*/) {
  if (m_coinText != nullptr) {
    m_coinText->setString(std::to_string(GetSpendableGold()));
  }
  if (m_lifeText == nullptr) return;
  const EnergyManager* energy = EnergyManager::GetInstance();
  const int lives = energy->GetCurEnergyUnitNum();
  if (lives > 0) {
    m_lifeText->setString(std::to_string(lives));
    return;
  }
  int minutes = 0;
  int seconds = 0;
  // The remaining time is in seconds and the helper takes milliseconds: 125 seconds go in as
  // 125000 and come out as 2 and 5, shown as "2:05".
  ConvertMSToMinSec(energy->GetOneUnitRefillRemainTime() * 1000, minutes, seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
  m_lifeText->setString(text);
}

int MainWnd::GetCurrentStage() const {
  // Without stages the upper bound below would be -1, under the lower bound 0, which std::clamp
  // does not allow.
  if (m_stages.empty()) return -1;
  const int last = static_cast<int>(m_stages.size()) - 1;
  // The saved index can lie past the map: with 20 stages, a saved 25 gives 19.
  return std::clamp(SaveDataCenter::GetInstance()->GetMaxStageIndex(), 0, last);
}

void MainWnd::UpdateStageInfo(int index) {
  if (index == -1) {
    for (int i = 0; i < static_cast<int>(m_stages.size()); ++i) UpdateStageInfo(i);
    return;
  }
  if (index < 0 || index >= static_cast<int>(m_stages.size())) return;
  const sStageBtnInfo& info = m_stages[static_cast<size_t>(index)];
  const SaveDataCenter* save = SaveDataCenter::GetInstance();
  const int stars = save->GetStageStar(index);
  if (info.star != nullptr) {
    info.star->setVisible(stars >= 1);
    // The texture is changed just for a stage with stars: 2 stars load
    // "UI/MainWnd/stageStar0002.png". Without stars the image is hidden and keeps its old texture.
    if (stars >= 1) {
      char image[64];
      std::snprintf(image, sizeof image, s_szStarImage, stars);
      info.star->loadTexture(image);
    }
  }
  // The highest open index counts as open itself: at 4, the first five stages can be touched and
  // index 5 cannot.
  if (info.btn != nullptr) info.btn->setEnabled(index <= save->GetMaxStageIndex());
}

// A single affordable upgrade is enough for a flag, so each loop stops asking the rules after the
// first yes.
void MainWnd::UpdateUpgradeFlag() {
  const int gold = GetSpendableGold();
  const DataCenter* data = DataCenter::GetInstance();
  bool unit = false;
  for (const int id : SaveDataCenter::GetInstance()->GetUnit()) {
    unit = unit || CanUpgradeUnit(data->GetUnitUpgradeInfo(id), gold);
  }
  bool item = false;
  for (int i = 0; i < 3; ++i) item = item || CanUpgradeItem(GetItemLevel(i), gold);
  if (m_unitFlag != nullptr) m_unitFlag->setVisible(unit);
  if (m_itemFlag != nullptr) m_itemFlag->setVisible(item);
}

void MainWnd::OnStageClick(int index) {
  // A stage that has no battle to give must not cost a life.
  const DataCenter* data = DataCenter::GetInstance();
  const sStageInfo* stage = data->GetStageInfo(index);
  if (stage == nullptr || data->GetSpawnInfo(stage->spawnID) == nullptr) return;
  // When no life can be spent, the touch does nothing and the selected stage stays as it was.
  if (!EnergyManager::GetInstance()->UseEnergy(1)) return;
  // GameScene::create takes no stage, so the choice has to be stored before the scene is made.
  SaveDataCenter::GetInstance()->SetSelStageIndex(index);
  if (const engine::RefPtr<GameScene> battle = GameScene::create()) {
    engine::Core::instance().replaceScene(battle);
  }
}

void MainWnd::OnSoundClick() {
  SoundManager* sound = SoundManager::GetInstance();
  // The music state alone decides the new state of both: with music off and effects on, one touch
  // turns both on.
  const bool on = !sound->IsMusicOpen();
  sound->SwitchMusic(on);
  sound->SwitchEffect(on);
  ShowSoundState(on);
}

void MainWnd::ShowSoundState(bool on) {
  if (m_soundButton != nullptr)
    m_soundButton->loadTextureNormal(on ? s_szSoundOnImage : s_szSoundOffImage);
}

void MainWnd::OnUnitClick() {
  UIManager::GetInstance()->ShowWndByType(UnitWnd::s_nWndType);
}

void MainWnd::OnItemClick() {
  UIManager::GetInstance()->ShowWndByType(ItemWnd::s_nWndType);
}

void MainWnd::OnSettingsClick() {
  UIManager::GetInstance()->ShowWndByType(SettingsWnd::s_nWndType);
}

void MainWnd::OnAlmanacClick() {
  UIManager::GetInstance()->ShowWndByType(AlmanacWnd::s_nWndType);
}

void MainWnd::OnGlobalDataChangeEvent() {
  UpdateUpgradeFlag();
}
