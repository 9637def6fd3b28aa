// One frame of a busy battle on the shipped content: 60 enemies walking and striking, 12 units
// shooting, 300 bullets in flight and 40 coins on the field, with their effects. Every tenth
// of a second of battle the crowd is topped up (outside the timing) so that each frame carries
// about the same load. The crowd walks for a second before the timing starts: it is all put
// down in one frame, bullets over enemies, and the first frames after that settle hundreds of
// hits at once, which no battle does.
//
// The BattleFrame rows give the mean frame. The BattleFrameWorst rows give the slowest frame
// the battle itself makes ("worst_ms"): the same seeded battle is played three times and each
// of its frames counts at its fastest, in the thread's CPU time, so that a moment in which the
// machine took the core away from one run does not count as a slow frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "battle/Bullet.h"
#include "battle/Coin.h"
#include "battle/SpawnManager.h"
#include "battle/Unit.h"
#include "battle/enemy/Enemy.h"
#include "config/DataCenter.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/backend/Canvas.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Renderer.h"
#include "fx/ParticleManager.h"
#include "save/SaveDataCenter.h"
#include "support/ThreadClock.h"
#include "ui/UIManager.h"

namespace {

using engine::RefPtr;

constexpr float kFrame = 1.0f / 60;
constexpr int kTopUpFrames = 6;
constexpr int kSettleFrames = 60;
// Half a minute of battle, three times over.
constexpr int kWorstFrames = 1800, kWorstRuns = 3;
constexpr size_t kEnemies = 60, kUnits = 12, kBullets = 300, kCoins = 40;
// A stage that is not the guided first one, and the lanes' feet.
constexpr int kStage = 1;
constexpr float kLanes[] = {90, 200, 310};
constexpr int kUnitIds[] = {11, 51, 71, 91};
constexpr int kBulletId = 11;

class BusyBattle {
 public:
  explicit BusyBattle(engine::Renderer* renderer) {
    engine::Core::reset();
    engine::Random::shared().seed(7);
    engine::FileReader::shared().setSearchPaths({VARNOK_BENCH_ASSETS});
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    PassTheGuide();
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    UIManager::ResetForTest();
    m_ready = DataCenter::GetInstance()->Create() &&
              ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml") &&
              SaveDataCenter::GetInstance()->Create();
    if (!m_ready) return;
    LoadMissingEnemySkeletons();
    engine::Core::instance().setRenderer(renderer);
    SaveDataCenter::GetInstance()->SetSelStageIndex(kStage);
    m_scene = GameScene::create();
    m_ready = m_scene != nullptr;
    if (!m_ready) return;
    engine::Core::instance().runWithScene(m_scene);
    engine::Core::instance().step(kFrame);
    // The crowd is ours alone: no waves.
    m_scene->GetSpawnManager()->EndSpawn();
    TopUp();
    for (int frame = 1; frame <= kSettleFrames; ++frame) {
      engine::Core::instance().step(kFrame);
      if (frame % kTopUpFrames == 0) TopUp();
    }
  }
  ~BusyBattle() {
    m_scene.reset();
    engine::Core::reset();
    engine::ArmatureFactory::shared().removeAllData();
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    DataCenter::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
  }

  bool IsReady() const { return m_ready; }

  // Brings every kind of thing back to its count: fallen units and enemies are replaced, spent
  // bullets fired again, and coins beyond the count (new drops) caught.
  void TopUp() {
    engine::Random& random = engine::Random::shared();
    for (size_t i = Count(Unit::s_nType); i < kUnits; ++i) {
      const size_t slot = m_placed++ % kUnits;
      if (RefPtr<Unit> unit = Unit::CreateUnit(kUnitIds[slot % 4])) {
        unit->setPosition({60.0f + 70.0f * static_cast<float>(slot % 4), kLanes[slot / 4]});
        m_scene->AddToMainLayer(0, unit);
      }
    }
    for (size_t i = Count(1); i < kEnemies; ++i) {
      if (RefPtr<Enemy> enemy = Enemy::CreateEnemy(1 + static_cast<int>(i % 9))) {
        enemy->setPosition({random.real(320, 715), kLanes[i % 3]});
        m_scene->AddToMainLayer(0, enemy);
      }
    }
    for (size_t i = Count(Bullet::s_nType); i < kBullets; ++i) {
      if (RefPtr<Bullet> bullet = Bullet::CreateBullet(kBulletId)) {
        bullet->setPosition({random.real(40, 700), kLanes[i % 3] + random.real(10, 60)});
        bullet->SetDirect({1, 0});
        m_scene->AddToMainLayer(1, bullet);
      }
    }
    std::vector<Coin*> coins;
    for (const auto& [id, thing] : m_scene->GetThingByType(Coin::s_nType)) {
      coins.push_back(static_cast<Coin*>(thing));
    }
    for (size_t i = kCoins; i < coins.size(); ++i) coins[i]->removeFromParent();
    for (size_t i = coins.size(); i < kCoins; ++i) {
      if (RefPtr<Coin> coin = Coin::create(1, 5)) {
        coin->setPosition({random.real(60, 660), random.real(140, 420)});
        m_scene->AddToMainLayer(2, coin);
      }
    }
  }

 private:
  // Enemy kinds the shipped content has no skeleton for yet get the test fixture's simple one,
  // so that the crowd still walks, strikes and dies.
  static void LoadMissingEnemySkeletons() {
    for (int kind = 1; kind <= 9; ++kind) {
      const std::string name = "Enemy" + std::to_string(kind);
      if (engine::FileReader::shared().exists("Image/Enemy/" + name + "/skeleton.xml")) continue;
      if (!engine::ArmatureFactory::shared().loadData(name,
                                                      VARNOK_BENCH_ENEMY_FIXTURE "/skeleton.xml",
                                                      VARNOK_BENCH_ENEMY_FIXTURE "/texture.xml")) {
        return;
      }
    }
  }

  // A player past the guide: otherwise its first lesson freezes the battle in the first frame
  // and every frame after it times a battle standing still.
  static void PassTheGuide() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    bool stored = store.setInt("firstGame", 1) && store.setInt("guidStep", 3);
    for (int flag = 0; flag < 5; ++flag) {
      stored = store.setInt("guidFlag" + std::to_string(flag), 1) && stored;
    }
    if (!stored) std::fprintf(stderr, "BattleFrameBench: the guide's progress was not stored\n");
  }

  size_t Count(int type) const { return m_scene->GetThingByType(type).size(); }

  RefPtr<GameScene> m_scene;
  size_t m_placed = 0;
  bool m_ready = false;
};

void RunFrames(benchmark::State& state, engine::Renderer* renderer) {
  BusyBattle battle(renderer);
  if (!battle.IsReady()) {
    state.SkipWithError("the battle cannot be set up from the shipped assets");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    engine::Core::instance().step(kFrame);
    if (++frame % kTopUpFrames == 0) {
      state.PauseTiming();
      battle.TopUp();
      state.ResumeTiming();
    }
  }
}

// Argument 0: no renderer (the frame loop skips the drawing walk); 1: the walk into a null
// renderer.
void BM_BattleFrameWorst(benchmark::State& state) {
  engine::NullRenderer nullRenderer;
  engine::Renderer* renderer = state.range(0) != 0 ? &nullRenderer : nullptr;
  std::vector<double> fastest(kWorstFrames, std::numeric_limits<double>::infinity());
  for (auto _ : state) {
    for (int run = 0; run < kWorstRuns; ++run) {
      BusyBattle battle(renderer);
      if (!battle.IsReady()) {
        state.SkipWithError("the battle cannot be set up from the shipped assets");
        return;
      }
      for (int frame = 1; frame <= kWorstFrames; ++frame) {
        const double start = bench::ThreadSeconds();
        engine::Core::instance().step(kFrame);
        double& best = fastest[static_cast<size_t>(frame - 1)];
        best = std::min(best, bench::ThreadSeconds() - start);
        if (frame % kTopUpFrames == 0) battle.TopUp();
      }
    }
  }
  state.counters["worst_ms"] = *std::max_element(fastest.begin(), fastest.end()) * 1000;
}
BENCHMARK(BM_BattleFrameWorst)
    ->ArgName("walk")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// No renderer at all: the frame loop skips the drawing walk, as a headless run does.
void BM_BattleFrameLogicOnly(benchmark::State& state) {
  RunFrames(state, nullptr);
}
BENCHMARK(BM_BattleFrameLogicOnly)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameUpdate(benchmark::State& state) {
  engine::NullRenderer renderer;
  RunFrames(state, &renderer);
}
BENCHMARK(BM_BattleFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameUpdateAndDraw(benchmark::State& state) {
  const std::unique_ptr<engine::Canvas> canvas = engine::Canvas::createOffscreen(720, 480);
  if (!canvas) {
    state.SkipWithError("no offscreen canvas");
    return;
  }
  RunFrames(state, &canvas->renderer());
}
BENCHMARK(BM_BattleFrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
