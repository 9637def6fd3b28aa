// One frame of the loop with a crowd of nodes that carry actions and per-frame updates, the
// shape of a busy battle.
#include <benchmark/benchmark.h>

#include "engine/action/Actions.h"
#include "engine/core/Core.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Core;
using engine::RefPtr;

class Walker : public engine::Node {
 public:
  static RefPtr<Walker> create() { return engine::initOrNull(new Walker); }
  // Reads the position back each frame rather than keeping its own, so whatever the node's actions
  // did to it is kept and the drift of 20 units a second goes on top.
  void update(float dt) override { setPosition(position().x - 20 * dt, position().y); }
};

void BM_FrameWithBusyNodes(benchmark::State& state) {
  Core::reset();
  Core& core = Core::instance();
  engine::NullRenderer renderer;
  core.setRenderer(&renderer);
  RefPtr<engine::Scene> scene = engine::Scene::create();
  core.runWithScene(scene);
  core.step(1.0f / 60);

  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    RefPtr<Walker> node = Walker::create();
    // Both coordinates wrap separately: node 719 stands at (719, 239), node 720 at (0, 240).
    node->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 480));
    scene->addChild(node, i % 7);
    node->scheduleUpdate();
    // One round lasts 0.5 + 0.25 + 0.25 = 1 second, or 60 frames, and ends at scale 1, so
    // repeating it does not make the nodes grow.
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.5, {10, 0}), engine::ScaleTo::create(0.25, 1.2f),
        engine::ScaleTo::create(0.25, 1.0f))));
  }
  for (auto _ : state) core.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
  scene.reset();
  // Reset while the local renderer still exists, since the core was given its plain address.
  Core::reset();
}
BENCHMARK(BM_FrameWithBusyNodes)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
