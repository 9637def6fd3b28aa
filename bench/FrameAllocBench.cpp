// Heap bytes the game allocates per drawn frame once warm, counted by a program-wide counting
// allocator: this program's malloc family stands in front of the C library's, so the game's
// own allocations and those of SDL and the other libraries are all seen. The time per frame is
// reported too, but the figure that matters is the counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#include "app/GameScene.h"
#include "support/GameStart.h"

namespace {

std::atomic<uint64_t> s_allocatedBytes{0};
std::atomic<uint64_t> s_allocations{0};

void Count(size_t size) {
  s_allocatedBytes.fetch_add(size, std::memory_order_relaxed);
  s_allocations.fetch_add(1, std::memory_order_relaxed);
}

// Frames of the running scene once warm, counted.
void CountFrames(benchmark::State& state) {
  const uint64_t bytesBefore = s_allocatedBytes.load();
  const uint64_t countBefore = s_allocations.load();
  for (auto _ : state) bench::GameStart::Step();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["bytes_per_frame"] =
      static_cast<double>(s_allocatedBytes.load() - bytesBefore) / frames;
  state.counters["allocs_per_frame"] =
      static_cast<double>(s_allocations.load() - countBefore) / frames;
}

void BM_MenuFrameAllocations(benchmark::State& state) {
  bench::GameStart game;
  if (!game.ToMenu()) {
    state.SkipWithError("the menu was never drawn");
    return;
  }
  for (int frame = 0; frame < 120; ++frame) bench::GameStart::Step();  // warm: the offer is up
  CountFrames(state);
}
BENCHMARK(BM_MenuFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The first stage's battle, entered from the menu as the stage map does, a few seconds in.
void BM_BattleFrameAllocations(benchmark::State& state) {
  bench::GameStart game;
  if (!game.ToMenu()) {
    state.SkipWithError("the menu was never drawn");
    return;
  }
  SaveDataCenter::GetInstance()->SetSelStageIndex(0);
  engine::RefPtr<GameScene> battle = GameScene::create();
  if (!battle) {
    state.SkipWithError("the first stage cannot be played");
    return;
  }
  engine::Core::instance().replaceScene(battle);
  battle.reset();
  for (int frame = 0; frame < 600; ++frame) bench::GameStart::Step();
  CountFrames(state);
}
BENCHMARK(BM_BattleFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

// glibc's own entry points, which its malloc, calloc and realloc are aliases of.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) {
  Count(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  Count(size);
  return __libc_realloc(block, size);
}
}
