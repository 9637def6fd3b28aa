/*
 * Checks the battle's broad phase mostly by comparison: the same question goes to the grid and to
 * a plain loop over the things, or to a small and a large grid, and the answers must match. The
 * random fields come from fixed seeds. Where exact shape tests follow a query, the grid only
 * proposes candidates, so an extra one is harmless but a missing one fails. Things are made
 * through the fixture, entered with AddThing or Track, and reported with MarkMoved once a tracked
 * one has changed. Hit counters guard against fields so sparse that empty answers would agree.
 */
#include "battle/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "battle/ColliderBox.h"
#include "battle/ColliderCircle.h"
#include "battle/ColliderShape.h"
#include "battle/Thing.h"
#include "support/EngineTest.h"

namespace {

using engine::Rect;
using engine::RefPtr;
using engine::Vec2;

// Makes the things and keeps them alive. The tests and the query results hold raw pointers, which
// stay valid because m_things keeps a reference to each thing until the fixture goes, even after a
// grid has removed it.
class BroadPhaseTest : public engine::testing::EngineTest {
 protected:
  // Ids rise with creation, and the tests rely on it: lists built in creation order are compared
  // directly with answers in ascending id. An empty shape list gives a thing with no collider.
  Thing* Add(Vec2 position, std::vector<RefPtr<ColliderShape>> shapes, float rotation = 0) {
    RefPtr<Thing> thing = Thing::create();
    thing->setPosition(position);
    thing->setRotation(rotation);
    for (const RefPtr<ColliderShape>& shape : shapes) thing->AddCollider(shape.get());
    m_things.push_back(thing);
    return thing.get();
  }

  static std::vector<int> Ids(const std::vector<Thing*>& things) {
    std::vector<int> ids;
    for (const Thing* thing : things) ids.push_back(thing->GetID());
    return ids;
  }

  std::vector<RefPtr<Thing>> m_things;
};

// A crowded field, some things turned, against every pair tested exactly: the broad phase in
// A few entries, as a battle's fighters are, are tested one by one rather than through the grid:
// the answers are those of the same entries among many (which the grid serves), tracked ones
// that moved included.
TEST_F(BroadPhaseTest, AFewEntriesGiveTheAnswersOfTheGrid) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> x(0, 720), y(0, 480), size(10, 90);
  std::vector<Thing*> few;
  for (int i = 0; i < 12; ++i) {
    few.push_back(Add({x(random), y(random)}, {ColliderBox::Create(Rect(-20, 0, 40, 60))}));
  }
  std::vector<Thing*> padding;
  for (int i = 0; i < 40; ++i) {
    padding.push_back(Add({x(random), y(random)}, {ColliderCircle::Create({0, 0}, 8)}));
  }
  // Both track the same twelve boxes; only large also gets the forty circles, so it holds 52
  // entries against 12.
  BroadPhase small, large;
  for (Thing* thing : few) {
    ASSERT_TRUE(small.Track(thing));
    ASSERT_TRUE(large.Track(thing));
  }
  for (Thing* thing : padding) ASSERT_TRUE(large.AddThing(thing));
  // Drops the padding but keeps the order, so the comparison below checks the order of the results
  // as well as their members.
  const auto ofFew = [&few](const std::vector<Thing*>& found) {
    std::vector<Thing*> kept;
    for (Thing* thing : found) {
      if (std::find(few.begin(), few.end(), thing) != few.end()) kept.push_back(thing);
    }
    return kept;
  };
  int hits = 0;
  for (int round = 0; round < 200; ++round) {
    // Rounds 10, 30 and so on up to 190 move few[0] to few[9] in turn, while few[10] and few[11]
    // stay put. Both grids must be told of each move.
    if (round % 20 == 10) {
      Thing* moved = few[static_cast<size_t>(round / 20)];
      moved->setPosition(x(random), y(random));
      small.MarkMoved(moved->GetID());
      large.MarkMoved(moved->GetID());
    }
    const Rect area(x(random), y(random), size(random), size(random));
    std::vector<Thing*> scanned, gridded;
    small.Query(area, &scanned);
    large.Query(area, &gridded);
    // No exact shape test comes between, so the two must agree on precisely which entries meet the
    // area; a grid that returned everything in the cells it visits would fail here.
    EXPECT_EQ(scanned, ofFew(gridded)) << "round " << round;
    hits += static_cast<int>(scanned.size());
  }
  EXPECT_GT(hits, 20) << "the areas find something often enough to mean something";
}

// front of the exact tests finds the very same touching pairs and ray hits, in ascending id.
TEST_F(BroadPhaseTest, FindsWhatTestingEveryPairFinds) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(-50, 800), y(0, 480), turn(-180, 180), size(4, 60);
  std::vector<Thing*> targets, movers;
  for (int i = 0; i < 80; ++i) {
    // Every fourth target is turned, which changes the bounds its shapes need. The circle around
    // (0, 70) has a radius of 1 to 15 and mostly stands clear of the box below it, so the bounds
    // must cover separate shapes.
    const float rotation = i % 4 == 0 ? turn(random) : 0.0f;
    targets.push_back(Add({x(random), y(random)},
                          {ColliderBox::Create(Rect(-20, 0, size(random), size(random))),
                           ColliderCircle::Create({0, 70}, size(random) / 4)},
                          rotation));
  }
  // Movers only ask and are never added to the grid. Boxes and circles alternate, and every fifth
  // mover is turned.
  for (int i = 0; i < 200; ++i) {
    RefPtr<ColliderShape> shape = ColliderCircle::Create({0, 0}, 5);
    if (i % 2 == 0) shape = ColliderBox::Create(Rect(-6, -3, 12, 6));
    movers.push_back(Add({x(random), y(random)}, {shape}, i % 5 == 0 ? turn(random) : 0.0f));
  }
  BroadPhase grid;
  for (Thing* target : targets) EXPECT_TRUE(grid.AddThing(target));

  int touching = 0;
  std::vector<Thing*> candidates;
  for (Thing* mover : movers) {
    // The reference answer: every target tested exactly, in creation order and so in ascending id.
    std::vector<int> expected;
    for (Thing* target : targets) {
      if (ColliderShape::ColliderThing(mover, target)) expected.push_back(target->GetID());
    }
    candidates.clear();
    grid.QueryThing(mover, &candidates);
    const std::vector<int> ids = Ids(candidates);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // In a sorted list equal ids stand side by side, so adjacent_find is enough to catch a thing
    // reported twice, as one lying across several cells could be.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "each once";
    std::vector<int> found;
    for (Thing* candidate : candidates) {
      if (ColliderShape::ColliderThing(mover, candidate)) found.push_back(candidate->GetID());
    }
    EXPECT_EQ(found, expected) << "mover " << mover->GetID();
    touching += static_cast<int>(expected.size());
  }
  EXPECT_GT(touching, 20) << "the field is crowded enough to mean something";

  int hit = 0;
  for (int i = 0; i < 60; ++i) {
    const Vec2 start{x(random), y(random)};
    // The slanted directions have length 1 (0.36 + 0.64), like the horizontal one, so the reach of
    // 400 means the same for each ray.
    const Vec2 ray = i % 3 == 0 ? Vec2(1, 0) : Vec2(0.6f, (i % 2 == 0 ? 0.8f : -0.8f));
    std::vector<RayCastInfo> expected, found;
    for (Thing* target : targets) ColliderShape::RayCastThing(start, ray, target, 400, &expected);
    candidates.clear();
    grid.QueryRay(start, ray, 400, &candidates);
    for (Thing* candidate : candidates) {
      ColliderShape::RayCastThing(start, ray, candidate, 400, &found);
    }
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same k. The fractions can be compared exactly since RayCastThing computes both from the same
    // input.
    ASSERT_EQ(found.size(), expected.size()) << "ray " << i;
    for (size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].fraction, expected[k].fraction);
      EXPECT_EQ(found[k].index, expected[k].index);
    }
    hit += static_cast<int>(expected.size());
  }
  EXPECT_GT(hit, 10);
}

TEST_F(BroadPhaseTest, OrdersByIdWhateverTheOrderOfAdding) {
  Thing* first = Add({100, 100}, {ColliderBox::Create(Rect(0, 0, 10, 10))});
  Thing* second = Add({105, 100}, {ColliderCircle::Create({0, 0}, 8)});
  Thing* third = Add({300, 100}, {ColliderBox::Create(Rect(0, 0, 10, 10))});
  BroadPhase grid;
  // Along x, first spans 100 to 110, second 97 to 113 and third 300 to 310.
  grid.AddThing(third);
  grid.AddThing(second);
  grid.AddThing(first);
  EXPECT_EQ(grid.Size(), 3u);

  // The marker is never added to the grid; it shows that Query leaves alone what the list already
  // holds.
  Thing* marker = Add({0, 0}, {});
  std::vector<Thing*> found{marker};
  grid.Query(Rect(90, 90, 30, 30), &found);
  EXPECT_EQ(found, (std::vector<Thing*>{marker, first, second})) << "appended, in id order";

  found.clear();
  grid.QueryThing(first, &found);
  EXPECT_EQ(found, (std::vector<Thing*>{second})) << "a thing is not its own candidate";

  found.clear();
  // An area without height, from x = 110 to 300 at y = 100: it starts on the right edge of first
  // and ends on the left edge of third.
  grid.Query(Rect(110, 100, 190, 0), &found);
  EXPECT_EQ(found, (std::vector<Thing*>{first, second, third})) << "touching edges count";

  grid.Clear();
  found.clear();
  grid.Query(Rect(0, 0, 1000, 1000), &found);
  EXPECT_TRUE(found.empty());
}

TEST_F(BroadPhaseTest, RefusesWhatCanTouchNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BroadPhase grid(-3);  // a bad cell size falls back to the default
  EXPECT_FALSE(grid.AddThing(nullptr));
  EXPECT_FALSE(grid.AddThing(Add({10, 10}, {})));
  EXPECT_FALSE(grid.AddThing(Add({nan, 10}, {ColliderCircle::Create({0, 0}, 4)})));
  EXPECT_FALSE(grid.Add(7, nullptr, Rect(0, 0, nan, 1)));
  EXPECT_FALSE(grid.Add(7, nullptr, Rect(0, 0, -1, 1)));
  EXPECT_EQ(grid.Size(), 0u);

  Thing* far = Add({1e6f, -1e6f}, {ColliderCircle::Create({0, 0}, 4)});
  Thing* near = Add({0, 0}, {ColliderCircle::Create({0, 0}, 4)});
  EXPECT_TRUE(grid.AddThing(far));
  EXPECT_TRUE(grid.AddThing(near));
  std::vector<Thing*> found;
  grid.Query(Rect(-5, -5, 10, 10), &found);
  EXPECT_EQ(found, (std::vector<Thing*>{near})) << "a far-flung entry widens the cells only";
  // The list is not emptied first, so a size of 1 means that near is still in it and nothing was
  // appended.
  grid.Query(Rect(nan, 0, 1, 1), &found);
  EXPECT_EQ(found.size(), 1u) << "a broken area finds nothing";
}

}  // namespace

// Tracked things are read again after they moved, turned or changed shapes: steps of small and
// large moves, a thing losing and regaining its shapes and things leaving, each step checked
// against every thing tested exactly, as the battle's searches use the grid between moves.
TEST_F(BroadPhaseTest, TrackedThingsAreFoundWhereTheyStandNow) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> x(0, 720), y(0, 480), nudge(-3, 3), turn(-180, 180);
  std::vector<Thing*> targets;
  BroadPhase grid;
  for (int i = 0; i < 40; ++i) {
    targets.push_back(Add({x(random), y(random)}, {ColliderBox::Create(Rect(-20, 0, 40, 90))}));
    EXPECT_TRUE(grid.Track(targets.back()));
  }
  EXPECT_FALSE(grid.Track(nullptr));
  // The probe is not tracked, so it can move without a MarkMoved.
  Thing* probe = Add({0, 0}, {ColliderBox::Create(Rect(-30, -30, 60, 60))});

  for (int step = 0; step < 30; ++step) {
    for (size_t i = 0; i < targets.size(); ++i) {
      Thing* target = targets[i];
      if (target == nullptr) continue;
      // About one target in seven jumps anywhere on the field, a different set at each step; the
      // others shift by at most 3 on each axis.
      const bool far = (i + static_cast<size_t>(step)) % 7 == 0;
      target->setPosition(far ? Vec2(x(random), y(random))
                              : target->position() + Vec2(nudge(random), nudge(random)));
      if (i % 5 == 0) target->setRotation(turn(random));
      // A target is bare for one step and gets a circle at the next, when i % 9 no longer matches:
      // target 0 is bare at step 0, has its circle from step 1 and is bare again at step 9.
      if (i % 9 == static_cast<size_t>(step) % 9) {
        target->ClearCollider();
      } else if (target->GetCollider().empty()) {
        target->AddCollider(ColliderCircle::Create({0, 40}, 30).get());
      }
      // Comes after position, rotation and shapes have changed, so one mark covers them together.
      grid.MarkMoved(target->GetID());
    }
    if (step % 10 == 9) {  // one leaves
      // Steps 9, 19 and 29 remove the target of the same index, just after it lost its shapes and
      // was marked, with no query between. Its slot becomes null, which the loops skip.
      const size_t gone = static_cast<size_t>(step) % targets.size();
      grid.Remove(targets[gone]->GetID());
      targets[gone] = nullptr;
    }
    // The first probe meets the fresh marks; the later ones ask again with nothing changed since.
    for (int q = 0; q < 20; ++q) {
      probe->setPosition({x(random), y(random)});
      std::vector<int> expected, found;
      for (const Thing* target : targets) {
        if (target != nullptr && ColliderShape::ColliderThing(probe, target)) {
          expected.push_back(target->GetID());
        }
      }
      std::vector<Thing*> candidates;
      grid.QueryThing(probe, &candidates);
      for (Thing* candidate : candidates) {
        if (ColliderShape::ColliderThing(probe, candidate)) found.push_back(candidate->GetID());
      }
      EXPECT_EQ(found, expected) << "step " << step << " probe " << q;
    }
  }
  // Forty less the three removed is 37. Targets 2, 11, 20 and 38 are bare after step 29 and still
  // count: a tracked thing keeps its entry while it has no shapes.
  EXPECT_EQ(grid.Size(), targets.size() - 3);
}
