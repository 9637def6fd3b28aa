/*
 * Runs the battle's control window: unit cards, item buttons, counters, the wave bar and the grid
 * of unit positions. init finds the widgets and hooks clicks, touches and two custom events;
 * OnShow resets the state of the last battle, moves the position container into the scene's
 * background layer and rebuilds the cards from the roster. After that update, called each frame,
 * ages the cooldowns, eases the wave bar and refreshes the numbers from the scene and the save
 * data. A roster change during a battle swaps the units already placed and then rebuilds the
 * cards. OnHide takes the container out of the scene again.
 */
#include "ui/BattleWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/GameScene.h"
#include "app/Utils.h"
#include "battle/SpawnManager.h"
#include "battle/Unit.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "guide/GuidManager.h"
#include "save/SaveDataCenter.h"

namespace {

constexpr float kPulseScale = 1.1f;
// Seconds for one half of the pulse, so growing and shrinking together take 1 second.
constexpr float kPulseHalf = 0.5f;
// A card that cannot be bought: grey while it cools, a red price while the money is short.
constexpr engine::Color3B kCoolingTint{110, 110, 110};
constexpr engine::Color3B kReadyTint{255, 255, 255};
constexpr engine::Color4B kPriceColor{242, 193, 78, 255};
constexpr engine::Color4B kPriceShortColor{230, 64, 52, 255};

// Null when the widget is missing or has another type, so a changed layout file disables that part
// of the window and the callers test for null.
template <typename T>
T* Find(engine::Node* root, const std::string& name) {
  return dynamic_cast<T*>(WndBase::GetWidgetByName(root, name));
}

std::string Numbered(const char* prefix, int n) {
  return prefix + std::to_string(n);
}

}  // namespace

engine::RefPtr<BattleWnd> BattleWnd::create() {
  return engine::initOrNull(new BattleWnd);
}

// Searches only the direct children of layer 3 and returns the first match, or null when the layer
// or the window is not there.
BattleWnd* BattleWnd::FindIn(const GameScene& battle) {
  engine::Node* ui = battle.GetLayer(3);
  if (ui == nullptr) return nullptr;
  for (const engine::RefPtr<engine::Node>& child : ui->children()) {
    if (auto* hud = dynamic_cast<BattleWnd*>(child.get())) return hud;
  }
  return nullptr;
}

// The listener's callbacks hold this window's address, and the position container may hang in the
// battle's scene instead of under this window. Both are therefore taken out by hand.
BattleWnd::~BattleWnd() {
  if (m_touchListener) engine::Core::instance().events().removeListener(m_touchListener.get());
  if (m_unitPosContainer) m_unitPosContainer->removeFromParent();
}

bool BattleWnd::init() {
  if (!WndBase::init("UI/BattleWnd.csb", s_nGreyAlpha)) return false;
  // The lookups come before HookButtons, which can only hook buttons already found.
  FindWidgets();
  FindPreviewWidgets();
  HookButtons();
  ListenToTouches();
  AddCustomEventListener(SpawnManager::s_szNextWaveEvent, [this](void* data) { OnNextWave(data); });
  // The pointer is the roster position itself and not an address. Position 0 arrives as a null
  // pointer, so this handler must not treat null as "no data", as OnNextWave does.
  AddCustomEventListener("replaceUnit", [this](void* data) {
    OnReplaceUnit(static_cast<int>(reinterpret_cast<intptr_t>(data)));
  });
  return true;
}

void BattleWnd::FindWidgets() {
  engine::Node* root = m_root.get();
  m_btnPause = Find<engine::Button>(root, "btnPause");
  m_btnSpeed = Find<engine::Button>(root, "btnSpeed");
  m_btnUnitDis = Find<engine::Button>(root, "btnUnitDis");
  for (int i = 0; i < s_nItems; ++i) {
    m_btnItems[static_cast<size_t>(i)] = Find<engine::Button>(root, Numbered("btnItem", i + 1));
    m_itemNums[static_cast<size_t>(i)] =
        Find<engine::Text>(m_btnItems[static_cast<size_t>(i)], "num");
  }
  m_time = Find<engine::Text>(root, "time");
  m_ripNum = Find<engine::Text>(root, "ripNum");
  m_coinNum = Find<engine::Text>(root, "coinNum");
  m_spawnBar = Find<engine::ProgressBar>(root, "spwanBar");
  m_head = WndBase::GetWidgetByName(root, "head");
  // The head's place in the layout is its zero point: OnShow puts it back there and update
  // measures the travel from it.
  if (m_head != nullptr) m_headStartX = m_head->position().x;
  m_unitListView = Find<engine::ListView>(root, "unitListView");
  m_unitTemplate = engine::RefPtr<engine::Widget>(Find<engine::Widget>(root, "unitTemplate"));
  if (m_unitTemplate) {
    m_unitTemplate->setVisible(false);
    if (m_unitListView != nullptr) m_unitListView->setModel(m_unitTemplate);
  }
  for (size_t p = 0; p < m_positions.size(); ++p) {
    sPosition& position = m_positions[p];
    // The unit positions are numbered from 0 ("unitPos0"), the mine positions below from 1
    // ("pos1").
    position.button = Find<engine::Button>(root, Numbered("unitPos", static_cast<int>(p)));
    position.mark = WndBase::GetWidgetByName(position.button, "img");
  }
  for (size_t i = 0; i < m_minePositions.size(); ++i) {
    m_minePositions[i] = WndBase::GetWidgetByName(root, Numbered("pos", static_cast<int>(i) + 1));
  }
  // The positions live in the battle world while the window is shown; the window keeps them.
  m_unitPosContainer =
      engine::RefPtr<engine::Node>(WndBase::GetWidgetByName(root, "unitPosContainer"));
  // Detached only after the lookups above, which start at the root. The reference in
  // m_unitPosContainer keeps the node alive while it has no parent.
  if (m_unitPosContainer) m_unitPosContainer->removeFromParent();
}

void BattleWnd::HookButtons() {
  // Acts on the end of a touch only, so pressing a button does nothing until it is released. A
  // null button is skipped.
  const auto onEnd = [](engine::Button* button, std::function<void()> handler) {
    if (button == nullptr) return;
    button->setTouchCallback(
        [handler = std::move(handler)](engine::Button&, engine::TouchPhase phase) {
          if (phase == engine::TouchPhase::Ended) handler();
        });
  };
  onEnd(m_btnPause, [this] { OnPauseClick(); });
  onEnd(m_btnSpeed, [this] { OnSpeedClick(); });
  onEnd(m_btnUnitDis, [this] { OnDisUnitClick(); });
  for (int i = 0; i < s_nItems; ++i) {
    onEnd(m_btnItems[static_cast<size_t>(i)], [this, i] { OnItemClick(i); });
  }
  for (size_t p = 0; p < m_positions.size(); ++p) {
    onEnd(m_positions[p].button, [this, p] { OnUnitPosClick(static_cast<int>(p)); });
  }
}

void BattleWnd::ListenToTouches() {
  // Behind nothing and swallowing nothing: it only notices touches that neither start nor end
  // on a button, and clears the selection for them.
  m_touchListener = engine::TouchListener::create();
  m_touchListener->swallowTouches = false;
  m_touchListener->onBegan = [this](const engine::Touch& touch) {
    if (!isVisible()) return false;
    // Remembered for the end of the same touch: a press that begins on a card and is released over
    // the field keeps the selection, and so does one that ends on a button.
    m_touchOnButton = IsOnButton(touch.location);
    return true;
  };
  m_touchListener->onEnded = [this](const engine::Touch& touch) {
    if (!m_touchOnButton && !IsOnButton(touch.location)) UnSelectAll();
  };
  engine::Core::instance().events().addListener(m_touchListener, this);
}

bool BattleWnd::IsOnButton(engine::Vec2 point) const {
  const auto hit = [point](const engine::Widget* widget) {
    return widget != nullptr && widget->hitTest(point);
  };
  return hit(m_btnPause) || hit(m_btnSpeed) || hit(m_btnUnitDis) ||
         std::any_of(m_btnItems.begin(), m_btnItems.end(), hit) ||
         std::any_of(m_positions.begin(), m_positions.end(),
                     [&hit](const sPosition& position) { return hit(position.button); }) ||
         std::any_of(m_cards.begin(), m_cards.end(),
                     [&hit](const sUnitSingle& card) { return hit(card.item); });
}

// The world position of the node's anchor point. For a node of 80 by 60 with anchor (0.5, 0.5) the
// local point is (40, 30), which is then converted through its parents.
engine::Vec2 BattleWnd::AnchorInWorld(const engine::Node& node) {
  const engine::Size size = node.contentSize();
  const engine::Vec2 anchor = node.anchorPoint();
  return node.convertToWorldSpace({size.width * anchor.x, size.height * anchor.y});
}

void BattleWnd::OnShow() {
  WndBase::OnShow();
  // The positions come back from the last battle's end paused along with that battle's scene.
  ResumeNode(m_unitPosContainer.get());
  scheduleUpdate();
  m_selectedCard = -1;
  m_unitIds = {};
  m_dismissMode = false;
  if (m_btnUnitDis != nullptr) m_btnUnitDis->loadTextureNormal("UI/BattleWnd/unitDis.png");
  // -1 makes the first UpdateCounters see a change and write the labels even when the new value is
  // 0; otherwise a label could keep the last battle's text.
  m_shownTime = m_shownLost = m_shownMoney = m_shownSpeed = -1;
  m_laneDisabled = {};
  const sStageInfo* stage =
      DataCenter::GetInstance()->GetStageInfo(SaveDataCenter::GetInstance()->GetSelStageIndex());
  // Without a stage record no lane is disabled.
  if (stage != nullptr) m_laneDisabled = stage->disRoad;
  m_waveShown = m_waveTarget = m_waveRate = 0.0f;
  if (m_spawnBar != nullptr) m_spawnBar->setPercent(0);
  if (m_head != nullptr) m_head->setPosition(m_headStartX, m_head->position().y);
  // Must follow the container's resume above and needs the battle scene to exist already, since it
  // hands the scene its spawn and mine positions.
  PlacePositions();
  UpdateUnitContent();
  // The window may have hidden these buttons in an earlier stage. They are all shown again first,
  // because HideUntaughtButtons only hides.
  if (m_btnUnitDis != nullptr) m_btnUnitDis->setVisible(true);
  for (engine::Button* button : m_btnItems) {
    if (button != nullptr) button->setVisible(true);
  }
  HideUntaughtButtons();
  UpdateItemNum();
  UpdateSpeed();
  ShowWavePreview();
}

// Once the guide is past s_nStepCreated nothing is hidden. Before that, a stage up to
// s_nFirstStage loses the dismiss button, and one up to s_nSecondStage loses the item buttons.
void BattleWnd::HideUntaughtButtons() {
  if (GuidManager::GetGuidStep() > GuidManager::s_nStepCreated) return;
  const int stage = SaveDataCenter::GetInstance()->GetSelStageIndex();
  if (stage <= GuidManager::s_nFirstStage && m_btnUnitDis != nullptr) {
    m_btnUnitDis->setVisible(false);
  }
  if (stage > GuidManager::s_nSecondStage) return;
  for (engine::Button* button : m_btnItems) {
    if (button != nullptr) button->setVisible(false);
  }
}

void BattleWnd::PlacePositions() {
  GameScene* scene = GameScene::GetInstance();
  engine::Layer* background = scene != nullptr ? scene->GetLayer(0) : nullptr;
  if (!m_unitPosContainer || background == nullptr) return;
  // A node has one parent at a time, so the container leaves its old one before it joins the
  // background layer.
  m_unitPosContainer->removeFromParent();
  background->addChild(m_unitPosContainer);
  for (int lane = 0; lane < s_nLanes; ++lane) {
    for (int column = 0; column < s_nColumns; ++column) {
      engine::Node* mark = m_positions[PositionIndex(lane, column)].mark;
      if (mark == nullptr) continue;
      // The mark starts hidden but its pulse is already running, so making it visible is enough to
      // show the animation.
      mark->setVisible(false);
      mark->stopAllActions();
      mark->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::ScaleTo::create(kPulseHalf, kPulseScale),
                                   engine::ScaleTo::create(kPulseHalf, 1.0f))));
      // The first column's mark sets the height at which the lane's enemies appear. This is read
      // only after the container has joined the background, because the world position depends on
      // its parents.
      if (column == 0) scene->SetSpawnPosY(lane, AnchorInWorld(*mark).y);
    }
  }
  for (size_t i = 0; i < m_minePositions.size(); ++i) {
    if (m_minePositions[i] != nullptr) {
      scene->SetBombPos(static_cast<int>(i), AnchorInWorld(*m_minePositions[i]));
    }
  }
}

void BattleWnd::OnHide() {
  WndBase::OnHide();
  unscheduleUpdate();
  if (m_unitPosContainer) m_unitPosContainer->removeFromParent();
}

// Makes one card for each roster entry that has a unit. Cards, widgets and click indices are all
// rebuilt together, so no pointer to an old list item survives in m_cards.
void BattleWnd::UpdateUnitContent() {
  m_cards.clear();
  if (m_unitListView == nullptr) return;
  m_unitListView->removeAllItems();
  DataCenter* data = DataCenter::GetInstance();
  for (const int upgradeID : SaveDataCenter::GetInstance()->GetUnit()) {
    const sUnitUpgradeInfo* upgrade = data->GetUnitUpgradeInfo(upgradeID);
    const sUnitInfo* unit = upgrade != nullptr ? data->GetUnitInfo(upgrade->unitID) : nullptr;
    // Skipped entries leave no gap, so a card index is not a roster position: with a roster of
    // 1000, 2000, 3000 where 2000 has no unit, the card of 3000 has index 1.
    if (unit == nullptr) continue;
    engine::Widget* item = m_unitListView->pushBackDefaultItem();
    if (item == nullptr) continue;
    sUnitSingle card;
    card.item = item;
    card.cost = Find<engine::Text>(item, "cost");
    card.unitPic = Find<engine::ImageView>(item, "unitPic");
    card.outline = Find<engine::ImageView>(item, "outline");
    card.cooldown = Find<engine::ProgressBar>(item, "cooldown");
    card.coolTime = Find<engine::Text>(item, "coolTime");
    card.upgradeInfo = upgrade;
    card.unitInfo = unit;
    item->setVisible(true);
    // Taken before the card is appended, so it equals the place the card gets in m_cards.
    const int index = static_cast<int>(m_cards.size());
    item->setTouchCallback([this, index](engine::Widget&, engine::TouchPhase phase) {
      if (phase == engine::TouchPhase::Ended) OnUnitClick(index);
    });
    if (card.outline != nullptr) card.outline->setVisible(false);
    if (card.cooldown != nullptr) card.cooldown->setVisible(false);
    if (card.coolTime != nullptr) card.coolTime->setVisible(false);
    if (card.unitPic != nullptr) {
      char file[64];
      std::snprintf(file, sizeof file, "UI/BattleWnd/unit/unit%d.png", upgrade->icon);
      card.unitPic->loadTexture(file);
    }
    if (card.cost != nullptr) card.cost->setString(std::to_string(unit->cost));
    m_cards.push_back(card);
  }
}

void BattleWnd::update(float dt) {
  if (m_waveShown < m_waveTarget) {
    // The bar moves at the rate set by OnNextWave and is held at the target, so a long frame
    // cannot carry it past the wave's share.
    m_waveShown = std::min(m_waveShown + m_waveRate * dt, m_waveTarget);
  }
  if (m_spawnBar != nullptr) m_spawnBar->setPercent(m_waveShown * 100.0f);
  if (m_head != nullptr) {
    // The head moves left as the progress grows, by s_fHeadTravel in all when it reaches 1.
    m_head->setPosition(m_headStartX - m_waveShown * s_fHeadTravel, m_head->position().y);
  }
  UpdateCards(dt);
  UpdateCounters();
  UpdateItemNum();
  UpdateSpeed();
}

// The price colour is worked out anew each frame because the money can change at any moment. Money
// equal to the cost is enough: 50 against a cost of 50 keeps the normal colour. Without a scene
// the money counts as 0.
void BattleWnd::UpdateCards(float dt) {
  const GameScene* scene = GameScene::GetInstance();
  const int money = scene != nullptr ? scene->GetMoney() : 0;
  for (sUnitSingle& card : m_cards) {
    if (card.cooldownLeft > 0.0f) CoolDown(card, dt);
    if (card.unitPic != nullptr) {
      card.unitPic->setColor(card.cooldownLeft > 0.0f ? kCoolingTint : kReadyTint);
    }
    if (card.cost != nullptr) {
      card.cost->setTextColor(money < card.unitInfo->cost ? kPriceShortColor : kPriceColor);
    }
  }
}

// Called only while time is left, so the call that brings it to 0 or below must also hide the bar
// and the number. With a coolDown of 8 seconds and 2 left the bar stands at 25 percent. The number
// is rounded up, so 1.2 seconds show as 2 and the text never reads 0 while the card is cooling.
void BattleWnd::CoolDown(sUnitSingle& card, float dt) {
  card.cooldownLeft -= dt;
  const bool cooling = card.cooldownLeft > 0.0f;
  if (card.cooldown != nullptr) {
    card.cooldown->setVisible(cooling);
    if (cooling) card.cooldown->setPercent(card.cooldownLeft / card.unitInfo->coolDown * 100.0f);
  }
  if (card.coolTime != nullptr) {
    card.coolTime->setVisible(cooling);
    if (cooling) {
      card.coolTime->setString(std::to_string(static_cast<int>(std::ceil(card.cooldownLeft))));
    }
  }
}

void BattleWnd::UpdateCounters() {
  const GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return;
  // Whole seconds, cut off: 75.9 becomes 75 and reads "01:15". The label is rewritten only when
  // this number changes.
  const int time = static_cast<int>(scene->GetTime());
  if (time != m_shownTime && m_time != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", time / 60, time % 60);
    m_time->setString(text);
  }
  m_shownTime = time;
  if (scene->GetLoseUnitNum() != m_shownLost && m_ripNum != nullptr) {
    m_ripNum->setString(std::to_string(scene->GetLoseUnitNum()));
  }
  m_shownLost = scene->GetLoseUnitNum();
  if (scene->GetMoney() != m_shownMoney && m_coinNum != nullptr) {
    m_coinNum->setString(std::to_string(scene->GetMoney()));
  }
  m_shownMoney = scene->GetMoney();
}

void BattleWnd::UpdateItemNum() {
  // The working copy always exists, unlike the stored one, so no null test is needed.
  const sGlobalData* global = SaveDataCenter::GetInstance()->GetGlobalData(true);
  for (size_t i = 0; i < m_itemNums.size(); ++i) {
    if (m_itemNums[i] != nullptr) m_itemNums[i]->setString(std::to_string(global->itemNum[i]));
  }
}

void BattleWnd::OnNextWave(const void* data) {
  // The event also reaches a window that is hidden or not in the running scene; it is ignored
  // then.
  if (data == nullptr || !isRunning() || !isVisible()) return;
  const auto* wave = static_cast<const SpawnManager::sNextWaveInfo*>(data);
  m_waveTarget = wave->progress;
  // The rate starts from what the bar shows now and not from the last target, so a bar that lags
  // catches up within the wave: from 0.2 to 0.5 in 10 seconds is 0.03 per second.
  m_waveRate = wave->duration > 0.0f ? (wave->progress - m_waveShown) / wave->duration : 0.0f;
  // A wave without duration reaches its share at once.
  if (wave->duration <= 0.0f) m_waveShown = std::max(m_waveShown, m_waveTarget);
}

// Swaps the placed units of the changed line for the new ones, then renews the cards. If a line's
// unit goes from 11 to 12, each 11 on the grid is removed and a 12 is placed in its cell. An entry
// outside the roster, or one without a unit, only renews the cards.
void BattleWnd::OnReplaceUnit(int entry) {
  if (!isRunning() || !isVisible()) return;
  const std::vector<int>& units = SaveDataCenter::GetInstance()->GetUnit();
  DataCenter* data = DataCenter::GetInstance();
  const sUnitUpgradeInfo* renewed =
      entry >= 0 && static_cast<size_t>(entry) < units.size()
          ? data->GetUnitUpgradeInfo(units[static_cast<size_t>(entry)])
          : nullptr;
  if (renewed != nullptr && renewed->unitID > 0) {
    // The cards still describe the roster before the change, which is how the old unit's id is
    // known here.
    for (const sUnitSingle& card : m_cards) {
      if (card.upgradeInfo->initID != renewed->initID || card.unitInfo->id == 0) continue;
      for (int lane = 0; lane < s_nLanes; ++lane) {
        for (int column = 0; column < s_nColumns; ++column) {
          Unit* old = GetUnit(lane, column);
          if (old == nullptr || old->GetUnitID() != card.unitInfo->id) continue;
          old->removeFromParent();
          // The cell's record is cleared together with the unit, before PlaceUnit is asked to fill
          // the same cell.
          m_unitIds[static_cast<size_t>(lane)][static_cast<size_t>(column)] = 0;
          PlaceUnit(renewed->unitID, lane, column);
        }
      }
      break;
    }
  }
  // Has to come last: with the cards renewed earlier, their unit ids would be the new ones and the
  // loop would not find the old units.
  UpdateUnitContent();
}
