// The frame that takes the player from the menu into a battle: the battle scene built (its
// background, HUD and the pictures of the windows shown over a battle) and first drawn, in the
// first battle of the process. Each run starts the game afresh to its menu, outside the timing.
#include <benchmark/benchmark.h>

#include "app/GameScene.h"
#include "engine/core/Core.h"
#include "save/SaveDataCenter.h"
#include "support/GameStart.h"

namespace {

// Not the guided first stage: its battle starts at once.
constexpr int kStage = 1;

void BM_EnterBattle(benchmark::State& state) {
  bench::GameStart game;
  for (auto _ : state) {
    state.PauseTiming();
    const bool atMenu = game.ToMenu();
    SaveDataCenter::GetInstance()->SetSelStageIndex(kStage);
    state.ResumeTiming();
    const engine::RefPtr<GameScene> battle = atMenu ? GameScene::create() : nullptr;
    if (!battle) {
      state.SkipWithError("no battle from the menu");
      break;
    }
    engine::Core::instance().replaceScene(battle);
    bench::GameStart::Step();
  }
}
BENCHMARK(BM_EnterBattle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
