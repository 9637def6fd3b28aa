// One frame of a particle system holding 1,000 live textured particles: the simulation alone
// (no renderer, as a headless run without screenshots has) and with the drawing into an
// offscreen software canvas.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backend/Canvas.h"
#include "engine/core/Core.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace {

using engine::Core;
using engine::RefPtr;

engine::ParticleConfig Sparks() {
  engine::ParticleConfig config;
  // At 4,000 a second the 1,000 particles are out after a quarter of a second, about 15 frames. A
  // life of 30 seconds without variance means that none dies during that filling, so the warm-up
  // loop below reaches its count.
  config.totalParticles = 1000;
  config.emissionRate = 4000;
  config.life = {30, 0};
  config.speed = {20, 10};
  config.angle = {90, 180};
  config.startSize = {12, 4};
  config.endSize = {6, 2};
  config.startColor = {{1, 0.8f, 0.3f, 1}, {0, 0.2f, 0.2f, 0}};
  config.endColor = {{1, 0.2f, 0, 0.2f}, {0, 0, 0, 0}};
  config.positionVariance = {300, 200};
  config.texture = "bench.dot";
  return config;
}

void BM_ParticleFrame(benchmark::State& state, bool offscreen) {
  Core::reset();
  Core& core = Core::instance();
  engine::Image dot(8, 8);
  dot.fill(0, 0, 8, 8, {255, 255, 255, 255});
  // Stored under the name that Sparks() gives as its texture, before the system is created from
  // that configuration.
  engine::TextureCache::shared().add("bench.dot", dot);
  std::unique_ptr<engine::Canvas> canvas =
      offscreen ? engine::Canvas::createOffscreen(720, 480) : nullptr;
  // Without a canvas the core gets no renderer, which leaves the simulation alone to be timed.
  core.setRenderer(canvas ? &canvas->renderer() : nullptr);
  RefPtr<engine::Scene> scene = engine::Scene::create();
  RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::create(Sparks());
  system->setPosition(360, 240);
  scene->addChild(system);
  core.runWithScene(scene);
  while (system->particleCount() < 1000) core.step(1.0f / 60);
  for (auto _ : state) core.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  // The core holds a plain pointer into the canvas, so it is detached before the canvas is
  // destroyed at the end of the function.
  core.setRenderer(nullptr);
  system.reset();
  scene.reset();
  Core::reset();
  // The cache is shared by the whole process, so the entry would otherwise outlast this run.
  engine::TextureCache::shared().remove("bench.dot");
}
BENCHMARK_CAPTURE(BM_ParticleFrame, simulation_only, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleFrame, offscreen_canvas, true)->Unit(benchmark::kMicrosecond);

}  // namespace
