// A whole autoplayed stage in this process, headless as the player's `--autoplay --headless` runs
// it (no renderer, no picture decoded, null audio): start-up, the battle the built-in player
// fights, the result. "battle_x" is game time over the main thread's CPU time of the battle
// frames, "run_x" the same for every frame from launch to the end (less what worker threads
// decode meanwhile); "frames" counts the battle's frames. Thread CPU time keeps other load on the
// machine out of the ratio. The second argument picks the roster as the player's `--roster` does:
// 0 a new player's, 1 the one earned on the way to the stage (the heavy stages' crowds come with
// it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/GameScene.h"
#include "autoplay/AutoPlay.h"
#include "engine/base/Random.h"
#include "engine/scene/TextureCache.h"
#include "support/GameStart.h"
#include "support/ThreadClock.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSeed = 7;

// The player's headless runs decode no picture where the texture cache can be told so; on a
// tree without the switch the cache decodes as that tree's player did.
template <typename Cache>
auto SetDecodesAhead(Cache& cache, bool ahead, int /*preferred*/)
    -> decltype(cache.setDecodesAhead(ahead)) {
  cache.setDecodesAhead(ahead);
}
template <typename Cache>
void SetDecodesAhead(Cache& /*cache*/, bool /*ahead*/, long /*fallback*/) {}

void BM_AutoplayStage(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const eRoster roster = state.range(1) != 0 ? eRoster::Earned : eRoster::Start;
  engine::AudioEngine::setShared(std::make_unique<engine::NullAudioEngine>());
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::tmpfile(), std::fclose);
  double battleSeconds = 0, runSeconds = 0;
  long battleFrames = 0, runFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ResetGame();
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    engine::FileReader::shared().setSearchPaths({VARNOK_BENCH_ASSETS});
    engine::Random::shared().seed(kSeed);
    engine::Core& core = engine::Core::instance();
    core.setRenderer(nullptr);
    SetDecodesAhead(engine::TextureCache::shared(), false, 0);
    engine::Application* game = VarnokAppInit();
    sAutoPlayPlan plan;
    plan.stage = stage;
    plan.roster = roster;
    AutoPlay autoplay(*game, plan, sink.get());
    state.ResumeTiming();
    if (!autoplay.launched()) {
      state.SkipWithError("the built-in player does not start");
      break;
    }
    for (int frame = 0; frame < AutoPlay::s_nFrameLimit && !core.hasEnded(); ++frame) {
      const bool inBattle = dynamic_cast<GameScene*>(core.runningScene()) != nullptr;
      const double start = bench::ThreadSeconds();
      core.step(kFrame);
      const double took = bench::ThreadSeconds() - start;
      runSeconds += took;
      ++runFrames;
      if (inBattle) {
        battleSeconds += took;
        ++battleFrames;
      }
    }
    if (autoplay.failed()) state.SkipWithError("the stage could not be played");
  }
  bench::ResetGame();
  engine::SettingsStore::setShared(nullptr);
  engine::AudioEngine::setShared(nullptr);
  SetDecodesAhead(engine::TextureCache::shared(), true, 0);
  const auto iterations = static_cast<double>(state.iterations());
  if (iterations == 0 || battleSeconds <= 0 || runSeconds <= 0) return;
  state.counters["frames"] = static_cast<double>(battleFrames) / iterations;
  state.counters["battle_x"] = static_cast<double>(battleFrames) * kFrame / battleSeconds;
  state.counters["run_x"] = static_cast<double>(runFrames) * kFrame / runSeconds;
}
BENCHMARK(BM_AutoplayStage)
    ->ArgNames({"stage", "earned"})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({19, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
