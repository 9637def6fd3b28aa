/*
 * Splits the money of a kill into coins, scatters them over the field and pays each one out when
 * it is caught. GeneralCoin picks a landing rectangle with ScatterArea, then creates the coins,
 * adds them to the scene's main layer and starts their jumps. BeCatch later moves a coin's value
 * into the scene's money and removes the coin. The value doubles as the coin's state, since zero
 * means there is nothing left to pay.
 */
#include "battle/Coin.h"

#include <algorithm>
#include <memory>

#include "app/GameScene.h"
#include "battle/BattleField.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "save/SaveDataCenter.h"

namespace {

constexpr int kSoundCatch = 300;
constexpr int kJumps = 1;
// The strip a drop falls into when its scatter lies wholly beside the drop area.
constexpr float kStripInset = 10.0f;
constexpr float kStripWidth = 40.0f;

// The rectangle the coins of one drop land in: around the position, clipped to the drop area.
engine::Rect ScatterArea(engine::Vec2 position) {
  engine::Random& random = engine::Random::shared();
  const float left = random.real(70, 80);
  const float below = random.real(10, 20);
  const float width = random.real(140, 160);
  const float height = random.real(80, 100);
  const engine::Rect scatter(position.x - left, position.y - below, width, height);
  const engine::Rect& area = Coin::GetDropArea();

  engine::Rect clipped;
  clipped.origin.x = std::max(scatter.minX(), area.minX());
  clipped.origin.y = std::max(scatter.minY(), area.minY());
  // The width is the nearer right edge minus the clipped left one: a scatter from 25 to 175 in an
  // area that starts at 60 and reaches beyond 175 becomes 60 to 175, so 115 wide.
  clipped.size.width = std::min(scatter.maxX(), area.maxX()) - clipped.origin.x;
  clipped.size.height = std::min(scatter.maxY(), area.maxY()) - clipped.origin.y;
  if (clipped.size.width < 0) {
    clipped.origin.x = area.maxX() - kStripInset;
    clipped.size.width = kStripWidth;
  }
  return clipped;
}

}  // namespace

engine::Rect Coin::s_dropArea;

const engine::Rect& Coin::GetDropArea() {
  // A width of zero marks the area as not yet worked out; once set, it is not adjusted to a later
  // change of the visible size. A 960 by 640 screen gives x from 60 to 900 and y from 140 to 580.
  if (s_dropArea.size.width == 0) {
    const engine::Size screen = engine::Core::instance().visibleSize();
    s_dropArea = engine::Rect(60, 140, screen.width - 120, screen.height - 200);
  }
  return s_dropArea;
}

engine::RefPtr<Coin> Coin::create(int scale, int value) {
  engine::RefPtr<Coin> coin(new Coin);
  if (!coin->init(scale, value)) coin.reset();
  return coin;
}

bool Coin::init(int scale, int value) {
  if (!Thing::init()) return false;
  m_value = value;
  m_coinEffect = ParticleManager::GetInstance()->CreateParticle("DropCoin");
  if (m_coinEffect) {
    m_coinEffect->setScale(static_cast<float>(scale));
    addChild(m_coinEffect);
  }
  return true;
}

void Coin::onEnter() {
  Thing::onEnter();
  if (SaveDataCenter::GetInstance()->GetSelStageIndex() == 0) {
    engine::Core::instance().events().dispatchCustomEvent("popMoney", this);
  }
}

void Coin::GeneralCoin(engine::Vec2 position, int money) {
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return;
  engine::Random& random = engine::Random::shared();
  const engine::Rect scatter = ScatterArea(position);
  const int count = random.integer(1, 3);
  const int share = money / count;
  for (int i = 0; i < count; ++i) {
    // The last coin takes what the integer division leaves over: 10 in three coins gives a share
    // of 3, so 3, 3 and 10 - 2 * 3 = 4.
    const int value = i == count - 1 ? money - (count - 1) * share : share;
    engine::RefPtr<Coin> coin = create(1, value);
    if (!coin) continue;
    // Every coin starts at the place of the kill; only the end point of its jump is random.
    coin->setPosition(position);
    scene->AddToMainLayer(BattleField::s_nCoinGroup, coin);
    const float x = random.real(scatter.minX(), scatter.maxX());
    const float y = random.real(scatter.minY(), scatter.maxY());
    coin->runAction(engine::JumpTo::create(s_fJumpTime, {x, y}, s_fJumpHeight, kJumps));
  }
}

void Coin::BeCatch() {
  if (m_value <= 0) return;
  if (GameScene* scene = GameScene::GetInstance()) scene->AddMoney(m_value);
  // The coin stays in the scene until the action step, so the value is cleared at once: a second
  // catch before then stops at the check above and pays nothing.
  m_value = 0;
  runAction(engine::Sequence::create(engine::Delay::create(0.0), engine::RemoveSelf::create()));
  SoundManager::GetInstance()->PlayEffect(kSoundCatch);
}
