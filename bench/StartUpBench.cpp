// The game's start-up in the process: from the initialisation hook to the first drawn frame of
// the menu, every manager, window, image and sound of the load step included.
#include <benchmark/benchmark.h>

#include "support/GameStart.h"

namespace {

void BM_StartUp(benchmark::State& state) {
  bench::GameStart game;
  for (auto _ : state) {
    if (!game.ToMenu()) {
      state.SkipWithError("the menu was never drawn");
      break;
    }
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
