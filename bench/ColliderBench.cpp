// The battle's collision tests: one overlap or ray test per call for each pair of shape kinds,
// and one frame of a crowded battle: every bullet against the enemies, every unit's ray over
// them. Where the tree has a broad phase the frame fills it with the enemies and asks it for
// candidates first; built against an older tree (bench/compare.sh) it tests every pair.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "battle/ColliderBox.h"
#include "battle/ColliderCircle.h"
#include "battle/ColliderShape.h"
#include "battle/Thing.h"
#include "engine/core/Core.h"

#if __has_include("battle/BroadPhase.h")
#include "battle/BroadPhase.h"
#define VARNOK_BENCH_BROAD_PHASE 1
#endif

namespace {

using engine::RefPtr;
using engine::Vec2;

enum class Kind { Box, Circle };

// Shapes of the size of a soldier's body (box) or head (circle), in local coordinates.
RefPtr<ColliderShape> Shape(Kind kind, float dx = 0) {
  if (kind == Kind::Box) return ColliderBox::Create(engine::Rect(dx - 20, 0, 40, 60));
  return ColliderCircle::Create({dx, 70}, 15);
}

RefPtr<Thing> MakeThing(Vec2 position, const std::vector<RefPtr<ColliderShape>>& shapes) {
  RefPtr<Thing> thing = Thing::create();
  thing->setPosition(position);
  for (const RefPtr<ColliderShape>& shape : shapes) thing->AddCollider(shape.get());
  return thing;
}

void BM_ColliderThing(benchmark::State& state, Kind a, Kind b, bool touching) {
  engine::Core::reset();
  RefPtr<Thing> first = MakeThing({100, 100}, {Shape(a)});
  RefPtr<Thing> second = MakeThing({touching ? 110.0f : 400.0f, 105}, {Shape(b)});
  for (auto _ : state) {
    benchmark::DoNotOptimize(ColliderShape::ColliderThing(first.get(), second.get()));
  }
}
BENCHMARK_CAPTURE(BM_ColliderThing, box_box_touching, Kind::Box, Kind::Box, true);
BENCHMARK_CAPTURE(BM_ColliderThing, box_box_apart, Kind::Box, Kind::Box, false);
BENCHMARK_CAPTURE(BM_ColliderThing, box_circle_touching, Kind::Box, Kind::Circle, true);
BENCHMARK_CAPTURE(BM_ColliderThing, box_circle_apart, Kind::Box, Kind::Circle, false);
BENCHMARK_CAPTURE(BM_ColliderThing, circle_circle_touching, Kind::Circle, Kind::Circle, true);
BENCHMARK_CAPTURE(BM_ColliderThing, circle_circle_apart, Kind::Circle, Kind::Circle, false);

// A ray along a lane against a thing of two shapes, as a unit looks at an enemy.
void BM_RayCastThing(benchmark::State& state, Kind a, Kind b, bool hit) {
  engine::Core::reset();
  RefPtr<Thing> target = MakeThing({400, 100}, {Shape(a), Shape(b, 30)});
  const Vec2 start{100, hit ? 130.0f : 300.0f};
  std::vector<RayCastInfo> hits;
  for (auto _ : state) {
    hits.clear();
    benchmark::DoNotOptimize(ColliderShape::RayCastThing(start, {1, 0}, target.get(), 500, &hits));
  }
}
BENCHMARK_CAPTURE(BM_RayCastThing, box_box_hit, Kind::Box, Kind::Box, true);
BENCHMARK_CAPTURE(BM_RayCastThing, box_box_miss, Kind::Box, Kind::Box, false);
BENCHMARK_CAPTURE(BM_RayCastThing, box_circle_hit, Kind::Box, Kind::Circle, true);
BENCHMARK_CAPTURE(BM_RayCastThing, box_circle_miss, Kind::Box, Kind::Circle, false);
BENCHMARK_CAPTURE(BM_RayCastThing, circle_circle_hit, Kind::Circle, Kind::Circle, true);
BENCHMARK_CAPTURE(BM_RayCastThing, circle_circle_miss, Kind::Circle, Kind::Circle, false);

// 300 bullets, each tested against all 60 enemies (two shapes each, a body box and a head circle)
// as a bullet that hits nothing is; then 12 units cast their rays over the 60 enemies.
void BM_BattleFrame(benchmark::State& state) {
  engine::Core::reset();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> fieldX(0, 720);
  std::uniform_real_distribution<float> enemyX(250, 770);
  const float lanes[] = {80, 200, 320};

  std::vector<RefPtr<Thing>> enemies;
  enemies.reserve(60);
  for (int i = 0; i < 60; ++i) {
    enemies.push_back(
        MakeThing({enemyX(random), lanes[i % 3]}, {Shape(Kind::Box), Shape(Kind::Circle)}));
  }
  std::vector<RefPtr<Thing>> bullets;
  for (int i = 0; i < 300; ++i) {
    RefPtr<ColliderShape> shape = ColliderCircle::Create({0, 0}, 5);
    if (i % 2 == 0) shape = ColliderBox::Create(engine::Rect(-6, -3, 12, 6));
    bullets.push_back(MakeThing({fieldX(random), lanes[i % 3] + 30}, {shape}));
  }
  std::vector<Vec2> rayStarts;
  rayStarts.reserve(12);
  for (int i = 0; i < 12; ++i) {
    rayStarts.emplace_back(40.0f + 40.0f * static_cast<float>(i % 4), lanes[i % 3] + 30);
  }

  std::vector<RayCastInfo> hits;
#ifdef VARNOK_BENCH_BROAD_PHASE
  BroadPhase grid;
  std::vector<Thing*> candidates;
  for (auto _ : state) {
    int touching = 0;
    grid.Clear();
    for (const RefPtr<Thing>& enemy : enemies) grid.AddThing(enemy.get());
    for (const RefPtr<Thing>& bullet : bullets) {
      candidates.clear();
      grid.QueryThing(bullet.get(), &candidates);
      for (Thing* enemy : candidates) touching += ColliderShape::ColliderThing(bullet.get(), enemy);
    }
    for (Vec2 start : rayStarts) {
      candidates.clear();
      grid.QueryRay(start, {1, 0}, 600, &candidates);
      for (Thing* enemy : candidates) {
        hits.clear();
        touching += ColliderShape::RayCastThing(start, {1, 0}, enemy, 600, &hits);
      }
    }
    benchmark::DoNotOptimize(touching);
  }
#else
  for (auto _ : state) {
    int touching = 0;
    for (const RefPtr<Thing>& bullet : bullets) {
      for (const RefPtr<Thing>& enemy : enemies) {
        touching += ColliderShape::ColliderThing(bullet.get(), enemy.get());
      }
    }
    for (Vec2 start : rayStarts) {
      for (const RefPtr<Thing>& enemy : enemies) {
        hits.clear();
        touching += ColliderShape::RayCastThing(start, {1, 0}, enemy.get(), 600, &hits);
      }
    }
    benchmark::DoNotOptimize(touching);
  }
#endif
  state.counters["tests"] = 300 * 60 + 12 * 60;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
