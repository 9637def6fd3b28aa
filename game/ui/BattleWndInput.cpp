// BattleWnd's selection, its buttons' handlers and the guide's operations.
#include <string>

#include "app/GameScene.h"
#include "battle/Unit.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "fx/SoundManager.h"
#include "ui/BattleWnd.h"
#include "ui/PauseWnd.h"
#include "ui/UIManager.h"

namespace {

constexpr int kSoundClick = 1;
constexpr float kListScrollTime = 0.5f;

// The guide's taught positions: lane 1, columns 2, 3 and 0.
constexpr int kGuideFirstPosition = 6;
constexpr int kGuideSecondPosition = 7;
constexpr int kGuideFreePosition = 4;

void PlayClick() {
  SoundManager::GetInstance()->PlayEffect(kSoundClick);
}

}  // namespace

// Returns the raw stored id without asking the scene, so it can still name a unit that has died;
// GetUnit is the call that checks and clears it.
int BattleWnd::GetUnitId(int lane, int column) const {
  if (lane < 0 || lane >= s_nLanes || column < 0 || column >= s_nColumns) return 0;
  return m_unitIds[static_cast<size_t>(lane)][static_cast<size_t>(column)];
}

Unit* BattleWnd::GetUnit(int lane, int column) {
  if (lane < 0 || lane >= s_nLanes || column < 0 || column >= s_nColumns) return nullptr;
  // Held by reference so that the reset below writes straight into the grid.
  int& id = m_unitIds[static_cast<size_t>(lane)][static_cast<size_t>(column)];
  GameScene* scene = GameScene::GetInstance();
  // Id 0 skips the lookup, and the cast gives null when the id belongs to a thing that isn't a
  // Unit. Without a scene the result is null too, so the position then counts as free and its id
  // is cleared.
  auto* unit = id != 0 && scene != nullptr ? dynamic_cast<Unit*>(scene->GetThing(id)) : nullptr;
  // A dying unit fades on its position but no longer holds it.
  if (unit != nullptr && unit->GetState() == Unit::s_nStateDie) unit = nullptr;
  if (unit == nullptr) id = 0;
  return unit;
}

engine::Button* BattleWnd::GetPositionButton(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= s_nPositions) return nullptr;
  // Outside the battle the positions cannot be touched.
  if (!m_unitPosContainer || m_unitPosContainer->parent() == nullptr) return nullptr;
  return m_positions[static_cast<size_t>(position)].button;
}

engine::Node* BattleWnd::GetPositionMark(int position) const {
  // Going through the button applies its range and parent checks here as well; a position without
  // a button therefore reports no mark.
  if (GetPositionButton(position) == nullptr) return nullptr;
  return m_positions[static_cast<size_t>(position)].mark;
}

engine::Button* BattleWnd::GetItemButton(int item) const {
  if (item < 0 || item >= s_nItems) return nullptr;
  return m_btnItems[static_cast<size_t>(item)];
}

const engine::Text* BattleWnd::GetItemCount(int item) const {
  if (item < 0 || item >= s_nItems) return nullptr;
  return m_itemNums[static_cast<size_t>(item)];
}

// Does no range check: the lane must be 0 to 2. Any nonzero entry closes the lane.
bool BattleWnd::IsLaneOpen(int lane) const {
  return m_laneDisabled[static_cast<size_t>(lane)] == 0;
}

// Falls back from the mark to the button, and to a default vector when the layout has neither.
// Lane and column must already be inside the grid.
engine::Vec2 BattleWnd::MarkWorldPoint(int lane, int column) const {
  const sPosition& position = m_positions[PositionIndex(lane, column)];
  const engine::Node* node = position.mark != nullptr ? position.mark : position.button;
  return node != nullptr ? AnchorInWorld(*node) : engine::Vec2{};
}

void BattleWnd::SelectUnit(int index) {
  // The old outline goes off before the new one comes on, so selecting the card that is already
  // selected leaves its outline visible. The range test covers both -1 and an index past the
  // current cards.
  if (m_selectedCard >= 0 && static_cast<size_t>(m_selectedCard) < m_cards.size()) {
    if (engine::Node* outline = m_cards[static_cast<size_t>(m_selectedCard)].outline) {
      outline->setVisible(false);
    }
  }
  const bool selecting = index >= 0 && static_cast<size_t>(index) < m_cards.size();
  if (selecting && m_cards[static_cast<size_t>(index)].outline != nullptr) {
    m_cards[static_cast<size_t>(index)].outline->setVisible(true);
  }
  for (int lane = 0; lane < s_nLanes; ++lane) {
    for (int column = 0; column < s_nColumns; ++column) {
      engine::Node* mark = m_positions[PositionIndex(lane, column)].mark;
      if (mark == nullptr) continue;
      // GetUnit runs only while selecting and for open lanes; there it also clears the ids of
      // units that are gone, so their marks show as free.
      mark->setVisible(selecting && IsLaneOpen(lane) && GetUnit(lane, column) == nullptr);
    }
  }
  m_selectedCard = selecting ? index : -1;
}

void BattleWnd::SelectDisUnit(bool on) {
  m_dismissMode = on;
  if (m_btnUnitDis != nullptr) {
    m_btnUnitDis->loadTextureNormal(on ? "UI/BattleWnd/unitDisCancel.png"
                                       : "UI/BattleWnd/unitDis.png");
  }
}

void BattleWnd::UnSelectAll() {
  SelectUnit(-1);
  SelectDisUnit(false);
}

void BattleWnd::OnUnitClick(int index) {
  PlayClick();
  if (index < 0 || static_cast<size_t>(index) >= m_cards.size()) return;
  // Dismissal ends even if the click is then refused. A refusal for cool-down or money leaves an
  // earlier selection alone: with card 0 selected, a click on a cooling card 1 keeps card 0
  // selected.
  SelectDisUnit(false);
  const sUnitSingle& card = m_cards[static_cast<size_t>(index)];
  if (card.cooldownLeft > 0.0f) {
    UIManager::GetInstance()->FloatMessage("cooldown");
  } else if (index == m_selectedCard) {
    SelectUnit(-1);
  } else {
    const GameScene* scene = GameScene::GetInstance();
    if (scene != nullptr && scene->GetMoney() >= card.unitInfo->cost) {
      SelectUnit(index);
    } else {
      UIManager::GetInstance()->FloatMessage("moneyEnough");
    }
  }
}

void BattleWnd::OnDisUnitClick() {
  PlayClick();
  // Dropping the card first keeps card selection and dismissal from being active together.
  SelectUnit(-1);
  SelectDisUnit(!m_dismissMode);
}

void BattleWnd::OnUnitPosClick(int position) {
  if (position < 0 || position >= s_nLanes * s_nColumns) return;
  // Positions are numbered lane by lane, four to a lane: 7 gives lane 1, column 3.
  const int lane = position / s_nColumns;
  const int column = position % s_nColumns;
  if (!IsLaneOpen(lane)) {
    UnSelectAll();
    return;
  }
  Unit* unit = GetUnit(lane, column);
  // A selected card buys only onto an empty position. On an occupied one the click goes on to the
  // unit standing there.
  if (m_selectedCard >= 0 && unit == nullptr) {
    BuyUnit(lane, column);
    UnSelectAll();
    return;
  }
  if (m_dismissMode) {
    if (unit == nullptr) {
      UnSelectAll();
      return;
    }
    unit->BeDelete();
    // Clearing the id now frees the position at once, without waiting for GetUnit to notice that
    // the unit is gone.
    m_unitIds[static_cast<size_t>(lane)][static_cast<size_t>(column)] = 0;
  } else if (unit == nullptr) {
    UnSelectAll();
    return;
  }
  unit->Reload();
  UnSelectAll();
}

// Needs a valid m_selectedCard, which OnUnitPosClick ensures through its test and SelectUnit's
// range check. The price is tested again because the gold can change after the card was chosen,
// and the guide selects cards without any price test.
void BattleWnd::BuyUnit(int lane, int column) {
  GameScene* scene = GameScene::GetInstance();
  sUnitSingle& card = m_cards[static_cast<size_t>(m_selectedCard)];
  if (scene == nullptr || scene->GetMoney() < card.unitInfo->cost) {
    UIManager::GetInstance()->FloatMessage("moneyEnough");
    return;
  }
  scene->AddMoney(-card.unitInfo->cost);
  if (PlaceUnit(card.unitInfo->id, lane, column) != nullptr) {
    card.cooldownLeft = card.unitInfo->coolDown;
  }
}

// Refuses neither a closed lane nor an occupied position, whose stored id it would overwrite;
// OnUnitPosClick tests both before buying.
Unit* BattleWnd::PlaceUnit(int unitID, int lane, int column) {
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr || lane < 0 || lane >= s_nLanes || column < 0 || column >= s_nColumns) {
    return nullptr;
  }
  engine::RefPtr<Unit> unit = Unit::CreateUnit(unitID);
  if (!unit) return nullptr;
  unit->setPosition(MarkWorldPoint(lane, column));
  m_unitIds[static_cast<size_t>(lane)][static_cast<size_t>(column)] = unit->GetID();
  scene->AddToMainLayer(0, unit);
  // The local reference ends here, so the returned pointer is good only while the battle keeps the
  // unit.
  return unit.get();
}

void BattleWnd::OnItemClick(int item) {
  PlayClick();
  UnSelectAll();
  GameScene* scene = GameScene::GetInstance();
  // The counts are refreshed only when the scene reports the item as used.
  if (scene != nullptr && scene->UseItem(item)) UpdateItemNum();
}

void BattleWnd::OnPauseClick() {
  PlayClick();
  UnSelectAll();
  UIManager::GetInstance()->ShowWndByType(PauseWnd::s_nWndType);
}

void BattleWnd::OnSpeedClick() {
  PlayClick();
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return;
  // The remainder wraps the top speed back to 1: with a maximum of 3, 1 gives 2, 2 gives 3 and 3
  // gives 1.
  scene->SetGameSpeed(scene->GetGameSpeed() % GameScene::s_nMaxGameSpeed + 1);
  UpdateSpeed();
}

void BattleWnd::UpdateSpeed() {
  const GameScene* scene = GameScene::GetInstance();
  // m_shownSpeed starts at -1, so the first call with a scene and a button sets the title; later
  // calls return early until the speed differs.
  if (scene == nullptr || m_btnSpeed == nullptr || scene->GetGameSpeed() == m_shownSpeed) return;
  m_shownSpeed = scene->GetGameSpeed();
  m_btnSpeed->setTitleText(
      DataCenter::GetInstance()->GetStringResInfo("gameSpeed" + std::to_string(m_shownSpeed)));
}

void BattleWnd::OnMsg(const std::string& name, int a, int /*b*/) {
  if (name != "guidOperation") return;
  // The operations reuse the click handlers, which toggle, so each first forces the state its
  // handler expects. The outcome then doesn't depend on what was selected before.
  switch (a) {
    case 0:
      // With card 0 already selected, OnUnitClick(0) would deselect it; clearing first makes the
      // click select.
      SelectUnit(-1);
      OnUnitClick(0);
      break;
    case 1:
      // Selects directly, skipping the cool-down test of OnUnitClick; the price is still checked
      // in BuyUnit.
      SelectUnit(0);
      OnUnitPosClick(kGuideFirstPosition);
      break;
    case 2:
      SelectUnit(-1);
      OnUnitClick(1);
      break;
    case 3:
      SelectUnit(1);
      OnUnitPosClick(kGuideSecondPosition);
      break;
    case 4:
      // The second card supplies the unit, so nothing is placed when the roster gives fewer than
      // two cards.
      if (m_cards.size() > 1) {
        PlaceUnit(m_cards[1].unitInfo->id, kGuideFreePosition / s_nColumns,
                  kGuideFreePosition % s_nColumns);
      }
      break;
    case 5:
      // OnDisUnitClick flips the mode, so starting from off guarantees that it ends on.
      SelectDisUnit(false);
      OnDisUnitClick();
      break;
    case 6:
      SelectDisUnit(true);
      OnUnitPosClick(kGuideFreePosition);
      break;
    case 7:
      if (m_unitListView != nullptr) m_unitListView->scrollToRight(kListScrollTime, true);
      break;
    default:
      break;
  }
}
