// Nodes that each schedule a per-frame update, added to a running scene, and one frame run: the
// cost of joining the scheduler, which should grow in step with the number of nodes. Taking
// them out again is left out of the time.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Core;
using engine::RefPtr;

class Ticker : public engine::Node {
 public:
  static RefPtr<Ticker> create() { return engine::initOrNull(new Ticker); }
  void update(float dt) override { elapsed_ += dt; }

 private:
  float elapsed_ = 0;
};

void BM_AddUpdatingNodes(benchmark::State& state) {
  Core::reset();
  Core& core = Core::instance();
  RefPtr<engine::Scene> scene = engine::Scene::create();
  core.runWithScene(scene);
  core.step(1.0f / 60);
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<RefPtr<Ticker>> nodes;
  nodes.reserve(count);
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      nodes.push_back(Ticker::create());
      scene->addChild(nodes.back(), static_cast<int>(i % 7));
      nodes.back()->scheduleUpdate();
    }
    core.step(1.0f / 60);
    state.PauseTiming();
    scene->removeAllChildren();
    nodes.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  scene.reset();
  Core::reset();
}
BENCHMARK(BM_AddUpdatingNodes)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
