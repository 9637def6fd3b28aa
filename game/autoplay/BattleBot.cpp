#include "autoplay/BattleBot.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "app/GameScene.h"
#include "battle/Unit.h"
#include "config/ConfigRecords.h"
#include "engine/core/Core.h"
#include "engine/ui/Widget.h"
#include "fx/ParticleBase.h"
#include "guide/GuidManager.h"
#include "ui/BattleWnd.h"

namespace {

constexpr int kEnemyType = 1;
constexpr int kCoinType = 3;
// The items in the order the bot spends them: rockets, freeze, mines.
constexpr std::array<int, 3> kItemOrder{GameScene::s_nItemRocket, GameScene::s_nItemFreeze,
                                        GameScene::s_nItemMine};
constexpr float kFullPause = 1.0f;

// The number the text widget shows; 0 when there is no widget or no number.
int ShownNumber(const engine::Text* text) {
  return text != nullptr ? static_cast<int>(std::strtol(text->string().c_str(), nullptr, 10)) : 0;
}

// The HUD's own buttons and cards, gathered once for every point a sweep tests.
class HudButtons {
 public:
  explicit HudButtons(const BattleWnd& hud) {
    for (const engine::Button* button :
         {hud.GetPauseButton(), hud.GetDismissButton(), hud.GetItemButton(0), hud.GetItemButton(1),
          hud.GetItemButton(2)}) {
      if (button != nullptr) m_widgets.push_back(button);
    }
    for (const BattleWnd::sUnitSingle& card : hud.GetCards()) {
      if (card.item != nullptr) m_widgets.push_back(card.item);
    }
  }

  // Whether a touch on the point would press one of them.
  bool Cover(engine::Vec2 point) const {
    return std::any_of(m_widgets.begin(), m_widgets.end(),
                       [point](const engine::Widget* widget) { return widget->hitTest(point); });
  }

 private:
  std::vector<const engine::Widget*> m_widgets;
};

}  // namespace

void BattleBot::Play(GameScene& battle, BattleWnd& hud) {
  if (m_idle || !hud.isVisible()) return;
  const float dt = static_cast<float>(engine::Core::instance().frameInterval());
  // Both waits run down on every frame, also on those that bring no touch, so they measure seconds
  // and not turns.
  m_itemWait -= dt;
  m_fullWait -= dt;
  if (++m_frame % s_nFramesPerTouch != 0) return;
  if (FollowGuide()) return;
  // Handled before reloading, items and coins, so a selected card is placed or put down before the
  // bot turns to anything else.
  if (hud.GetSelectedCard() >= 0) {
    PlaceSelected(hud);
    return;
  }
  // The chain stops at the first helper that touched something, which keeps a turn to one touch.
  if (ReloadEmpty(hud) || FireItem(battle, hud) || SweepCoins(battle, hud)) return;
  SelectCard(hud);
}

bool BattleBot::FollowGuide() {
  const GuidManager* guide = GuidManager::GetInstance();
  if (guide == nullptr || !guide->IsGaming() || guide->GetPhase() == GuidManager::s_nPhaseNone) {
    return false;
  }
  // The tip points at the spot to touch; the guide does the taught action itself. A tip that
  // only explains the HUD points nowhere and goes on at a touch anywhere: left unanswered, it
  // would hold the battle still for good once nothing else is worth a touch.
  if (guide->GetTouchAreas().empty()) {
    const engine::Size screen = engine::Core::instance().visibleSize();
    m_finger.Tap({screen.width / 2, screen.height / 2});
    return true;
  }
  const engine::Rect& area = guide->GetTouchAreas().front();
  m_finger.Tap({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
  return true;
}

bool BattleBot::PlaceSelected(BattleWnd& hud) {
  GameScene* battle = GameScene::GetInstance();
  // Front to back: the column nearest the enemies on every lane, then the next one.
  for (int column = BattleWnd::s_nColumns - 1; battle != nullptr && column >= 0; --column) {
    for (int lane = 0; lane < BattleWnd::s_nLanes; ++lane) {
      const int position = lane * BattleWnd::s_nColumns + column;
      const engine::Node* mark = hud.GetPositionMark(position);
      if (mark == nullptr || !mark->isVisible()) continue;
      engine::Widget* button = hud.GetPositionButton(position);
      m_finger.Tap(TouchPad::Centre(*button));
      return true;
    }
  }
  // Every open position is taken: put the card down again.
  const BattleWnd::sUnitSingle& card = hud.GetCards()[static_cast<size_t>(hud.GetSelectedCard())];
  if (card.item != nullptr) m_finger.Tap(TouchPad::Centre(*card.item));
  m_fullWait = kFullPause;
  return true;
}

bool BattleBot::ReloadEmpty(BattleWnd& hud) {
  GameScene* battle = GameScene::GetInstance();
  if (battle == nullptr) return false;
  for (int position = 0; position < BattleWnd::s_nLanes * BattleWnd::s_nColumns; ++position) {
    Unit* unit = hud.GetUnit(position / BattleWnd::s_nColumns, position % BattleWnd::s_nColumns);
    const ParticleBase* sign = unit != nullptr ? unit->GetReloadEffect() : nullptr;
    if (sign == nullptr || !sign->isVisible()) continue;
    engine::Widget* button = hud.GetPositionButton(position);
    if (button == nullptr) continue;
    m_finger.Tap(TouchPad::Centre(*button));
    return true;
  }
  return false;
}

bool BattleBot::FireItem(GameScene& battle, BattleWnd& hud) {
  if (m_itemWait > 0.0f) return false;
  bool danger = false;
  for (const auto& [id, enemy] : battle.GetThingByType(kEnemyType)) {
    danger = danger || enemy->position().x < s_fDangerX;
  }
  if (!danger) return false;
  const auto* const usable = std::find_if(kItemOrder.begin(), kItemOrder.end(), [&hud](int item) {
    return hud.GetItemButton(item) != nullptr && ShownNumber(hud.GetItemCount(item)) > 0;
  });
  if (usable == kItemOrder.end()) return false;
  m_finger.Tap(TouchPad::Centre(*hud.GetItemButton(*usable)));
  ++m_itemsUsed;
  m_itemWait = s_fItemPause;
  return true;
}

bool BattleBot::SweepCoins(GameScene& battle, BattleWnd& hud) {
  std::vector<engine::Vec2> path;
  const GameScene::ThingMap& coins = battle.GetThingByType(kCoinType);
  if (coins.empty()) return false;
  const HudButtons buttons(hud);
  for (const auto& [id, coin] : coins) {
    if (!buttons.Cover(coin->position())) path.push_back(coin->position());
  }
  m_finger.Sweep(path);
  return !path.empty();
}

bool BattleBot::SelectCard(BattleWnd& hud) {
  if (m_fullWait > 0.0f) return false;
  const int money = ShownNumber(hud.GetCoinText());
  const BattleWnd::sUnitSingle* best = nullptr;
  for (const BattleWnd::sUnitSingle& card : hud.GetCards()) {
    if (card.item == nullptr || card.unitInfo == nullptr || card.cooldownLeft > 0.0f) continue;
    if (card.unitInfo->cost > money || !card.item->hitTest(TouchPad::Centre(*card.item))) continue;
    if (best == nullptr || card.unitInfo->cost > best->unitInfo->cost) best = &card;
  }
  if (best == nullptr) return false;
  m_finger.Tap(TouchPad::Centre(*best->item));
  return true;
}
