// GuidManager's lessons: when each starts, what each touch does, and the coin and reload events.
#include <string>

#include "app/GameScene.h"
#include "battle/Coin.h"
#include "battle/Unit.h"
#include "config/DataCenter.h"
#include "guide/GuidManager.h"
#include "save/SaveDataCenter.h"

namespace {

// The HUD's guide operations.
enum Operation {
  // SendOperation passes these numbers on to the battle window as they are, so the values matter,
  // not just the names.
  kPressFirstCard = 0,
  kPlaceFirstUnit = 1,
  kPressSecondCard = 2,
  kPlaceSecondUnit = 3,
  kPutTaughtUnit = 4,
  kDismissalOn = 5,
  kDismissTaughtUnit = 6,
  kScrollUnitList = 7,
};

// GuidManager::init uses the same key for the timer that calls updateOnce. The wait that uses it
// here belongs to lesson 1, which that call starts, so the two do not compete for the key.
constexpr const char* kContinueKey = "updateOnce";
constexpr const char* kPopMoneyKey = "popMoneyTimer";
constexpr float kArrowAboveCoin = 30;
constexpr float kDescLeftOfCoin = 50;

int SelectedStage() {
  return SaveDataCenter::GetInstance()->GetSelStageIndex();
}

// Lines of the player's roster whose current record fights.
int UnlockedUnits() {
  int unlocked = 0;
  for (const int id : SaveDataCenter::GetInstance()->GetUnit()) {
    const sUnitUpgradeInfo* info = DataCenter::GetInstance()->GetUnitUpgradeInfo(id);
    if (info != nullptr && info->unitID > 0) ++unlocked;
  }
  return unlocked;
}

}  // namespace

void GuidManager::updateOnce(float /*dt*/) {
  // The tips must be there before the battle is frozen: without them there would be no touch area
  // through which to end the lesson.
  if (!IsGaming() || !HasTips()) return;
  const int step = GetGuidStep();
  // The stored step selects at most one lesson per call. When the step fits but the stage or the
  // roster does not, nothing starts and the step stays as it is for a later battle.
  if (step == 0) {
    PutEvent("step", "enter1");
    m_phase = s_nPhaseCreateUnit;
    m_subStep = 0;
    FreezeBattle();
    ShowGuidTips("CreateUnit1");
  } else if (step == s_nStepCreated && SelectedStage() == s_nSecondStage) {
    PutEvent("step", "enter2");
    m_phase = s_nPhaseDestroyUnit;
    m_subStep = 0;
    FreezeBattle();
    SendOperation(kPutTaughtUnit);
    ShowGuidTips("DestroyUnit1");
  } else if (step == s_nStepDestroyed && UnlockedUnits() >= s_nSlideUnitMinUnits) {
    PutEvent("step", "enter3");
    m_phase = s_nPhaseSlideUnit;
    m_subStep = 0;
    FreezeBattle();
    ShowGuidTips("SlidUnit");
  }
}

bool GuidManager::OnTouchBegin(const engine::Touch& touch) {
  // Outside a lesson the touch is declined. During one it is claimed even when it misses the
  // areas, so a stray touch does nothing.
  if (m_phase == s_nPhaseNone) return false;
  const bool inArea = InTouchArea(touch.location);
  switch (m_phase) {
    case s_nPhaseCreateUnit:
      OnCreateUnitTouch(inArea);
      break;
    case s_nPhasePickMoney:
      if (!inArea) break;
      // The coin was remembered by id and may be gone by now; the lookup then gives null, and the
      // lesson still ends and counts as taught.
      if (auto* coin = dynamic_cast<Coin*>(TrackedThing(m_trackedCoin))) {
        coin->BeCatch();
      }
      EndLesson();
      SetGuidFlag(s_nFlagPickMoney);
      PutEvent("stepFlag", "endPopMoney");
      break;
    case s_nPhaseReload:
      if (!inArea) break;
      if (auto* unit = dynamic_cast<Unit*>(TrackedThing(m_trackedUnit))) {
        unit->Reload();
      }
      EndLesson();
      SetGuidFlag(s_nFlagReload);
      PutEvent("stepFlag", "endReload");
      break;
    case s_nPhaseDestroyUnit:
      if (!inArea) break;
      if (m_subStep == 0) {
        SendOperation(kDismissalOn);
        PutEvent("step", "end2_1");
        ShowGuidTips("DestroyUnit2");
        m_subStep = 1;
      } else {
        SendOperation(kDismissTaughtUnit);
        PutEvent("step", "end2");
        EndLesson();
        // Progress is stored at the end of the lesson, so a battle left halfway through teaches it
        // again.
        SetGuidStep(s_nStepDestroyed);
      }
      break;
    case s_nPhaseSlideUnit:
      if (!inArea) break;
      SendOperation(kScrollUnitList);
      PutEvent("step", "end3");
      EndLesson();
      SetGuidStep(s_nStepSlid);
      break;
    default:
      break;
  }
  return true;
}

// Sub-steps 0 to 3 need a touch inside the area: at 2 a miss is ignored, while at 5 the same touch
// moves on to 6.
void GuidManager::OnCreateUnitTouch(bool inArea) {
  // Sub-steps 4 to 6 only explain the HUD: any touch goes on.
  if (m_subStep < 4 && !inArea) return;
  switch (m_subStep) {
    case 0:
      SendOperation(kPressFirstCard);
      PutEvent("step", "end1_1");
      ShowGuidTips("CreateUnit2");
      m_subStep = 1;
      break;
    case 1:
      // The first fighter fights alone for a while; touches on its spot meanwhile only place
      // it again, the wait is not started anew.
      SendOperation(kPlaceFirstUnit);
      // The sub-step stays 1 until the wait is over. Hiding the tip does not clear its touch
      // areas, so the spot still reacts and this case can run several times.
      ReleaseBattle();
      ShowGuidTips("");
      PutEvent("step", "end1_2");
      if (!isScheduled(kContinueKey)) {
        scheduleOnce([this](float) { OnCreateUnitWaited(); }, s_fCreateUnitWait, kContinueKey);
      }
      break;
    case 2:
      SendOperation(kPressSecondCard);
      ShowGuidTips("CreateUnit4");
      PutEvent("step", "end1_3");
      m_subStep = 3;
      break;
    case 3:
      SendOperation(kPlaceSecondUnit);
      ShowGuidTips("IntroMoney");
      PutEvent("step", "end1_4");
      m_subStep = 4;
      break;
    case 4:
      ShowGuidTips("IntroRip");
      PutEvent("step", "end1_5");
      m_subStep = 5;
      break;
    case 5:
      ShowGuidTips("IntroSpawn");
      PutEvent("step", "end1_6");
      m_subStep = 6;
      break;
    default:
      ShowGuidTips("");
      ReleaseBattle();
      m_phase = s_nPhaseNone;
      SetGuidStep(s_nStepCreated);
      PutEvent("step", "end1");
      break;
  }
}

// Ends the wait begun in sub-step 1 and freezes the battle again for the second card. If another
// lesson took over, the stored step is still 0 and lesson 1 starts afresh in a later battle.
void GuidManager::OnCreateUnitWaited() {
  // A reload lesson that took over in the meantime ends lesson 1 for this battle.
  if (m_phase != s_nPhaseCreateUnit) return;
  m_subStep = 2;
  FreezeBattle();
  ShowGuidTips("CreateUnit3");
}

void GuidManager::EndLesson() {
  ReleaseBattle();
  ShowGuidTips("");
  m_phase = s_nPhaseNone;
}

void GuidManager::OnGuidEvent(const std::string& name, void* userData) {
  if (userData == nullptr || !IsGaming() || !HasTips()) return;
  if (name == "popMoney") {
    // The id is not reset after the lesson, so one coin at most is followed per guide layer.
    if (m_trackedCoin != 0 || GetGuidFlag(s_nFlagPickMoney)) return;
    // A void pointer carries no type to check: the sender of "popMoney" must pass a Coin and that
    // of "needReload" a Unit. The id is kept instead of the pointer because the object may vanish
    // during the wait.
    m_trackedCoin = static_cast<Coin*>(userData)->GetID();
    scheduleOnce([this](float) { OnPopMoneyWaited(); }, s_fPopMoneyWait, kPopMoneyKey);
  } else if (name == "needReload") {
    if (GetGuidFlag(s_nFlagReload)) return;
    StartReload(static_cast<Unit*>(userData)->GetID());
  }
}

void GuidManager::OnPopMoneyWaited() {
  // Caught before the guide could stop for it: this battle teaches no coin.
  auto* coin = dynamic_cast<Coin*>(TrackedThing(m_trackedCoin));
  if (coin == nullptr || m_phase != s_nPhaseNone) return;
  PutEvent("stepFlag", "enterPopMoney");
  m_phase = s_nPhasePickMoney;
  FreezeBattle(coin);
  engine::Node* tip = ShowGuidTips("pickMoney");
  // Tips and touches are matched in world coordinates. A coin at world (200, 150) puts the arrow
  // at (200, 180) and the text at (150, 150).
  const engine::Vec2 at = coin->parent() != nullptr
                              ? coin->parent()->convertToWorldSpace(coin->position())
                              : coin->position();
  if (tip != nullptr) {
    if (engine::Node* arrow = tip->childByName("arrowPos")) {
      arrow->setPosition(tip->convertToNodeSpace({at.x, at.y + kArrowAboveCoin}));
    }
    if (engine::Node* desc = tip->childByName("descPart")) {
      desc->setPosition(tip->convertToNodeSpace({at.x - kDescLeftOfCoin, at.y}));
    }
  }
  // Must come after ShowGuidTips, which empties the list when it shows a tip. The square is
  // centred on the coin.
  m_touchAreas.emplace_back(at.x - s_fCoinAreaHalf, at.y - s_fCoinAreaHalf, 2 * s_fCoinAreaHalf,
                            2 * s_fCoinAreaHalf);
}

Thing* GuidManager::TrackedThing(int id) const {
  GameScene* battle = BattleScene();
  return battle != nullptr ? battle->GetThing(id) : nullptr;
}

void GuidManager::StartReload(int unitID) {
  // Does not ask whether another lesson is running; overwriting the phase is what makes the
  // waiting lesson 1 give up.
  m_phase = s_nPhaseReload;
  m_trackedUnit = unitID;
  FreezeBattle();
  ShowGuidTips("reload");
  PutEvent("stepFlag", "enterReload");
}
