/*
 * Checks collision shapes at two levels: first single shapes placed by an explicit position and
 * angle, then things that carry several shapes and supply both themselves. The single-shape tests
 * are tables of cases covering creation, overlap, contact normals and ray casts. The thing tests
 * build on those results and add the order in which pairs are searched, the shape indices
 * reported, rotation in degrees and the collecting of ray hits.
 */
#include "battle/ColliderShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "battle/ColliderBox.h"
#include "battle/ColliderCircle.h"
#include "battle/Thing.h"
#include "support/EngineTest.h"
#include "support/ExpectNear.h"

namespace {

using engine::Rect;
using engine::RefPtr;
using engine::Vec2;
using engine::testing::expectNear;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The results go through float trigonometry and division, so they are compared with this margin
// and not exactly.
constexpr float kTolerance = 1e-4f;

RefPtr<ColliderShape> Box(float x, float y, float w, float h) {
  return ColliderBox::Create(Rect(x, y, w, h));
}

RefPtr<ColliderShape> Circle(float x, float y, float radius) {
  return ColliderCircle::Create({x, y}, radius);
}

// Fills in the whole record, so a case can pair a valid radius and rectangle with a type that must
// be refused.
ColliderShape::sColliderInfo Info(int type, Vec2 pos, float radius, Rect rect) {
  ColliderShape::sColliderInfo info;
  info.type = type;
  info.pos = pos;
  info.radius = radius;
  info.rect = rect;
  return info;
}

TEST(ColliderShape, CreateColliderMakesTheConfiguredKindOrNothing) {
  const ColliderShape::sColliderInfo box = Info(0, {}, 0, Rect(-20, 0, 40, 60));
  RefPtr<ColliderShape> made = ColliderShape::CreateCollider(&box);
  ASSERT_TRUE(made);
  // The type decides which downcast below is valid: 0 is a box and 1 is a circle.
  EXPECT_EQ(made->GetType(), 0);
  EXPECT_EQ(static_cast<ColliderBox&>(*made).GetRect(), Rect(-20, 0, 40, 60));
  // The returned pointer has to be the sole owner; a higher count would keep the shape alive after
  // its last user.
  EXPECT_EQ(made->referenceCount(), 1);

  const ColliderShape::sColliderInfo circle = Info(1, {3, 4}, 12, Rect());
  made = ColliderShape::CreateCollider(&circle);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetType(), 1);
  EXPECT_EQ(static_cast<ColliderCircle&>(*made).GetPos(), Vec2(3, 4));
  EXPECT_EQ(static_cast<ColliderCircle&>(*made).GetRadius(), 12.0f);

  // Type 7 comes with a usable radius and rectangle, so the type alone must cause the refusal. The
  // others have a known type with a negative size or a coordinate that is not a number.
  const ColliderShape::sColliderInfo refused[] = {
      ColliderShape::sColliderInfo(),    Info(7, {}, 5, Rect(0, 0, 1, 1)),
      Info(0, {}, 0, Rect(0, 0, -1, 5)), Info(0, {}, 0, Rect(kNaN, 0, 1, 1)),
      Info(1, {0, 0}, -2, Rect()),       Info(1, {0, kNaN}, 2, Rect()),
  };
  for (const ColliderShape::sColliderInfo& info : refused) {
    EXPECT_FALSE(ColliderShape::CreateCollider(&info)) << "type " << info.type;
  }
  EXPECT_FALSE(ColliderShape::CreateCollider(nullptr));
}

// A shape's own coordinates are relative to its placement, posA or posB, and the angles are in
// radians. A null shape is a legal input that gives no hit.
struct OverlapCase {
  const char* name;
  RefPtr<ColliderShape> a;
  RefPtr<ColliderShape> b;
  Vec2 posA;
  Vec2 posB;
  float angleA;
  float angleB;
  bool hit;
};

TEST(ColliderShape, TouchingShapesOverlap) {
  const float quarter = engine::kPi / 4;
  // A box of half-width 5 turned by 45 degrees reaches 5 * sqrt(2), about 7.07, along x. With the
  // other box's 5 that makes 12.07, so a distance of 11.5 hits and 12.5 misses. In the case of
  // centres given by pos, the circles lie at 100 and -100 + 206 = 106, which is 6 apart against
  // radii summing to 7. Upright boxes get no skin: a gap of 0.001 already separates them, while
  // turned boxes still touch at 0.015, within two skins of 0.01, and part at 0.03.
  const OverlapCase cases[] = {
      {"boxes sharing an edge", Box(0, 0, 10, 10), Box(0, 0, 10, 10), {0, 0}, {10, 0}, 0, 0, true},
      {"boxes sharing a corner", Box(0, 0, 10, 10), Box(0, 0, 5, 5), {0, 0}, {10, 10}, 0, 0, true},
      {"boxes a hair apart",
       Box(0, 0, 10, 10),
       Box(0, 0, 10, 10),
       {0, 0},
       {10.001f, 0},
       0,
       0,
       false},
      {"box inside a box", Box(-50, -50, 100, 100), Box(0, 0, 2, 2), {0, 0}, {0, 0}, 0, 0, true},
      {"turned box reaching over",
       Box(-5, -5, 10, 10),
       Box(-5, -5, 10, 10),
       {0, 0},
       {11.5f, 0},
       quarter,
       0,
       true},
      {"turned box short of it",
       Box(-5, -5, 10, 10),
       Box(-5, -5, 10, 10),
       {0, 0},
       {12.5f, 0},
       quarter,
       0,
       false},
      {"tangent circles", Circle(0, 0, 3), Circle(0, 0, 4), {0, 0}, {7, 0}, 0, 0, true},
      {"circles apart", Circle(0, 0, 3), Circle(0, 0, 4), {0, 0}, {7.01f, 0}, 0, 0, false},
      {"circle centres by pos",
       Circle(100, 0, 3),
       Circle(-100, 0, 4),
       {0, 0},
       {206, 0},
       0,
       0,
       true},
      {"box and circle on its face",
       Box(0, 0, 10, 10),
       Circle(0, 0, 2),
       {0, 0},
       {12, 5},
       0,
       0,
       true},
      {"box and circle apart", Box(0, 0, 10, 10), Circle(0, 0, 2), {0, 0}, {12.1f, 5}, 0, 0, false},
      {"circle and box", Circle(0, 0, 2), Box(0, 0, 10, 10), {5, -1}, {0, 0}, 0, 0, true},
      {"circle inside a box", Circle(0, 0, 1), Box(0, 0, 10, 10), {5, 5}, {0, 0}, 0, 0, true},
      {"circle beyond a corner", Circle(0, 0, 2), Box(0, 0, 10, 10), {12, 12}, {0, 0}, 0, 0, false},
      // Box2D's polygon skin of 0.01 reaches past the box; the early bounding-box reject must
      // leave those contacts to it.
      {"circle within the skin",
       Box(0, 0, 10, 10),
       Circle(0, 0, 2),
       {0, 0},
       {12.005f, 5},
       0,
       0,
       true},
      {"turned circle within the skin",
       Box(-5, -5, 10, 10),
       Circle(0, 0, 2),
       {0, 0},
       {7.007f, 0},
       engine::kPi / 2,
       0,
       true},
      {"turned boxes within both skins",
       Box(-5, -5, 10, 10),
       Box(-5, -5, 10, 10),
       {0, 0},
       {10.015f * std::cos(quarter), 10.015f * std::sin(quarter)},
       quarter,
       quarter,
       true},
      {"turned boxes beyond both skins",
       Box(-5, -5, 10, 10),
       Box(-5, -5, 10, 10),
       {0, 0},
       {10.03f * std::cos(quarter), 10.03f * std::sin(quarter)},
       quarter,
       quarter,
       false},
      {"no first shape", nullptr, Box(0, 0, 1, 1), {0, 0}, {0, 0}, 0, 0, false},
      {"no second shape", Circle(0, 0, 1), nullptr, {0, 0}, {0, 0}, 0, 0, false},
      {"not a number", Circle(0, 0, 1), Box(0, 0, 1, 1), {kNaN, 0}, {0, 0}, 0, 0, false},
      {"not a number angle", Box(0, 0, 1, 1), Box(0, 0, 1, 1), {0, 0}, {0, 0}, 0, kNaN, false},
  };
  for (const OverlapCase& c : cases) {
    // The contact record is left out here, which callers may do when they need just the yes or no.
    EXPECT_EQ(ColliderShape::Collider(c.a.get(), c.b.get(), c.posA, c.posB, c.angleA, c.angleB),
              c.hit)
        << c.name;
  }
}

// Holds the expected normal of the first shape; the second shape's normal is checked as its
// negation.
struct NormalCase {
  const char* name;
  RefPtr<ColliderShape> a;
  RefPtr<ColliderShape> b;
  Vec2 posA;
  Vec2 posB;
  float angleA;
  float angleB;
  Vec2 normal;
};

TEST(ColliderShape, TheNormalPointsFromTheFirstShapeTowardsTheSecond) {
  const float quarter = engine::kPi / 4;
  // Distance from the centre of a 10 by 10 box to its corner, which is how far the box reaches
  // along an axis when turned by 45 degrees. Placing the centres at 5 + diamondReach - 1 makes the
  // corner sink 1 unit into the other box's face.
  const float diamondReach = 5 * std::sqrt(2.0f);
  // Between boxes the normal follows the axis of least overlap: offset by (9, 2), they overlap by
  // 1 in x and 8 in y, so it points along x. Between circles it follows the line of centres: (3,
  // 4) has length 5 and gives (0.6, 0.8). Coinciding centres have no direction, so the hit is
  // reported with a zero normal.
  const NormalCase cases[] = {
      {"box left of a box", Box(0, 0, 10, 10), Box(0, 0, 10, 10), {0, 0}, {9, 2}, 0, 0, {1, 0}},
      {"box above a box", Box(0, 0, 10, 10), Box(0, 0, 10, 10), {0, 9}, {1, 0}, 0, 0, {0, -1}},
      // Box2D takes the upright box's face as reference here, and that face points back at A.
      {"corner of a turned box into a face",
       Box(-5, -5, 10, 10),
       Box(-5, -5, 10, 10),
       {5 + diamondReach - 1, 0},
       {0, 0},
       quarter,
       0,
       {-1, 0}},
      {"face of a box against a turned corner",
       Box(-5, -5, 10, 10),
       Box(-5, -5, 10, 10),
       {0, 0},
       {5 + diamondReach - 1, 0},
       0,
       quarter,
       {1, 0}},
      {"circles", Circle(0, 0, 3), Circle(0, 0, 3), {0, 0}, {3, 4}, 0, 0, {0.6f, 0.8f}},
      {"circles on one centre", Circle(0, 0, 3), Circle(0, 0, 3), {1, 1}, {1, 1}, 0, 0, {0, 0}},
      {"box and circle above", Box(0, 0, 10, 10), Circle(0, 0, 2), {0, 0}, {5, 11}, 0, 0, {0, 1}},
      {"circle and box to its left",
       Circle(0, 0, 2),
       Box(0, 0, 10, 10),
       {11, 5},
       {0, 0},
       0,
       0,
       {-1, 0}},
  };
  for (const NormalCase& c : cases) {
    ColliderInfo info;
    // A miss ends the test here, since the normals mean something only for a hit.
    ASSERT_TRUE(
        ColliderShape::Collider(c.a.get(), c.b.get(), c.posA, c.posB, c.angleA, c.angleB, &info))
        << c.name;
    SCOPED_TRACE(c.name);
    expectNear(info.normal1, c.normal, kTolerance);
    expectNear(info.normal2, -c.normal, kTolerance);
  }
}

// The ray need not have unit length. Both maxFraction and fraction count multiples of it, so they
// are distances only when its length is 1.
struct RayCase {
  const char* name;
  RefPtr<ColliderShape> shape;
  Vec2 start;
  Vec2 ray;
  float maxFraction;
  bool hit;
  float fraction;
  Vec2 normal;
};

TEST(ColliderShape, RayCastHitsTheNearSurfaceWithinReach) {
  // Every shape is placed at (100, 50), unturned.
  const RayCase cases[] = {
      {"box ahead", Box(0, 0, 10, 20), {0, 60}, {1, 0}, 200, true, 100, {-1, 0}},
      {"box from above", Box(0, 0, 10, 20), {105, 100}, {0, -2}, 100, true, 15, {0, 1}},
      {"box beyond reach", Box(0, 0, 10, 20), {0, 60}, {1, 0}, 99, false, 0, {}},
      {"box behind", Box(0, 0, 10, 20), {0, 60}, {-1, 0}, 200, false, 0, {}},
      {"start inside a box", Box(0, 0, 10, 20), {105, 60}, {1, 0}, 200, false, 0, {}},
      {"circle ahead", Circle(10, 0, 5), {0, 50}, {1, 0}, 200, true, 105, {-1, 0}},
      {"circle passed by", Circle(10, 0, 5), {0, 56}, {1, 0}, 200, false, 0, {}},
      {"start inside a circle", Circle(10, 0, 5), {112, 50}, {1, 0}, 200, false, 0, {}},
      {"no ray", Box(0, 0, 10, 20), {0, 60}, {0, 0}, 200, false, 0, {}},
      {"no ray at a circle", Circle(0, 0, 5), {0, 50}, {0, 0}, 200, false, 0, {}},
      {"negative reach", Box(0, 0, 10, 20), {0, 60}, {1, 0}, -1, false, 0, {}},
      {"not a number", Box(0, 0, 10, 20), {kNaN, 60}, {1, 0}, 200, false, 0, {}},
      {"not a number reach", Circle(0, 0, 5), {0, 50}, {1, 0}, kNaN, false, 0, {}},
      {"no shape", nullptr, {0, 60}, {1, 0}, 200, false, 0, {}},
  };
  for (const RayCase& c : cases) {
    RayCastInfo info;
    // A marker to show that casting at one shape leaves the index alone; a lone shape has no place
    // in a list to report.
    info.index = 42;
    ASSERT_EQ(
        ColliderShape::RayCast(c.start, c.ray, c.shape.get(), {100, 50}, 0, c.maxFraction, &info),
        c.hit)
        << c.name;
    EXPECT_EQ(info.index, 42u) << c.name;
    // After a miss the fraction and normal carry no promise, so they are not compared.
    if (!c.hit) continue;
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(info.fraction, c.fraction, kTolerance);
    expectNear(info.normal, c.normal, kTolerance);
  }
}

class ColliderShapeThingTest : public engine::testing::EngineTest {
 protected:
  // The order of the shapes matters, since results name a shape by its index in it. The shapes are
  // often temporaries of the calling statement, so the thing has to hold them itself once they are
  // added.
  static RefPtr<Thing> MakeThing(Vec2 position, const std::vector<RefPtr<ColliderShape>>& shapes) {
    RefPtr<Thing> thing = Thing::create();
    thing->setPosition(position);
    for (const RefPtr<ColliderShape>& shape : shapes) thing->AddCollider(shape.get());
    return thing;
  }
};

TEST_F(ColliderShapeThingTest, ColliderThingReportsTheFirstPairWithTheFirstThingOutermost) {
  // s0 meets only t1, s1 meets only t0.
  RefPtr<Thing> a = MakeThing({0, 0}, {Box(0, 0, 10, 10), Circle(100, 0, 5)});
  RefPtr<Thing> b = MakeThing({100, 0}, {Circle(4, 0, 2), Box(-92, 0, 10, 10)});
  ColliderInfo info;
  ASSERT_TRUE(ColliderShape::ColliderThing(a.get(), b.get(), &info));
  EXPECT_EQ(info.index1, 0u);
  EXPECT_EQ(info.index2, 1u);
  expectNear(info.normal1, {1, 0}, kTolerance);
  expectNear(info.normal2, {-1, 0}, kTolerance);

  // With the arguments swapped the answer is again (0, 1), now the two circles. The normal runs
  // from 104 to 100 and so points left.
  ASSERT_TRUE(ColliderShape::ColliderThing(b.get(), a.get(), &info));
  EXPECT_EQ(info.index1, 0u);
  EXPECT_EQ(info.index2, 1u);
  expectNear(info.normal1, {-1, 0}, kTolerance);

  b->setPosition(300, 0);
  EXPECT_FALSE(ColliderShape::ColliderThing(a.get(), b.get(), &info));
}

TEST_F(ColliderShapeThingTest, AThingWithoutShapesTouchesNothingAndIsNeverHit) {
  RefPtr<Thing> empty = MakeThing({0, 0}, {});
  // The box surrounds the point where the empty thing stands, so a position alone is shown not to
  // count as contact.
  RefPtr<Thing> full = MakeThing({0, 0}, {Box(-50, -50, 100, 100)});
  EXPECT_FALSE(ColliderShape::ColliderThing(empty.get(), full.get()));
  EXPECT_FALSE(ColliderShape::ColliderThing(full.get(), empty.get()));
  EXPECT_FALSE(ColliderShape::ColliderThing(empty.get(), empty.get()));
  EXPECT_FALSE(ColliderShape::ColliderThing(nullptr, full.get()));
  EXPECT_FALSE(ColliderShape::ColliderThing(full.get(), nullptr));

  std::vector<RayCastInfo> hits;
  EXPECT_FALSE(ColliderShape::RayCastThing({-100, 0}, {1, 0}, empty.get(), 500, &hits));
  EXPECT_FALSE(ColliderShape::RayCastThing({-100, 0}, {1, 0}, nullptr, 500, &hits));
  EXPECT_TRUE(hits.empty());
}

TEST_F(ColliderShapeThingTest, AThingTurnedNinetyDegreesTurnsItsShapesAboutItsPosition) {
  // Unturned: the box spans x 110..130, y 95..105 and the circle sits at (140, 100).
  RefPtr<Thing> thing = MakeThing({100, 100}, {Box(10, -5, 20, 10), Circle(40, 0, 2)});
  // The rotation is in degrees and clockwise, unlike the radians taken by the single-shape calls.
  // It maps an offset (x, y) to (y, -x), so the circle's (40, 0) becomes (0, -40).
  thing->setRotation(90);
  // Turned clockwise: the box spans x 95..105, y 70..90 and the circle sits at (100, 60).
  const struct {
    Vec2 probe;
    bool hit;
  } probes[] = {
      {{100, 71}, true},   {{104, 89}, true},  {{100, 60}, true},
      {{120, 100}, false}, {{108, 80}, false}, {{140, 100}, false},
  };
  for (const auto& p : probes) {
    RefPtr<Thing> dot = MakeThing(p.probe, {Circle(0, 0, 0.5f)});
    EXPECT_EQ(ColliderShape::ColliderThing(thing.get(), dot.get()), p.hit)
        << p.probe.x << ", " << p.probe.y;
  }

  std::vector<RayCastInfo> hits;
  ASSERT_TRUE(ColliderShape::RayCastThing({0, 80}, {1, 0}, thing.get(), 500, &hits));
  // The ray at y 80 crosses the turned box at x 95 but passes well above the circle at y 60.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].index, 0u);
  EXPECT_NEAR(hits[0].fraction, 95, kTolerance);
  expectNear(hits[0].normal, {-1, 0}, kTolerance);
}

TEST_F(ColliderShapeThingTest, RayCastThingAppendsItsHitsSortedAmongThemselves) {
  // Along the ray the shapes lie at 3, 1, (missed), 2.
  RefPtr<Thing> thing = MakeThing(
      {0, 0}, {Box(300, -5, 10, 10), Circle(105, 0, 5), Circle(200, 50, 5), Box(200, -5, 10, 10)});
  // Two entries from an imagined earlier cast, deliberately out of order. They must stay in front
  // and unsorted, so that one list can gather the hits of several things.
  std::vector<RayCastInfo> hits(2);
  hits[0].index = 7;
  hits[0].fraction = 900;
  hits[1].index = 8;
  hits[1].fraction = 1;

  ASSERT_TRUE(ColliderShape::RayCastThing({0, 0}, {1, 0}, thing.get(), 1000, &hits));
  ASSERT_EQ(hits.size(), 5u);
  // Shape 2 lies 50 units off the ray and is absent. The others appear by distance, 100, 200 and
  // 300, and keep their own indices.
  const unsigned indices[] = {7, 8, 1, 3, 0};
  const float fractions[] = {900, 1, 100, 200, 300};
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].index, indices[i]) << i;
    EXPECT_NEAR(hits[i].fraction, fractions[i], kTolerance) << i;
  }

  EXPECT_TRUE(ColliderShape::RayCastThing({0, 0}, {1, 0}, thing.get(), 1000));
  // The nearest shape is 100 away, so a reach of 50 finds nothing and must leave the list as it
  // was.
  EXPECT_FALSE(ColliderShape::RayCastThing({0, 0}, {1, 0}, thing.get(), 50, &hits));
  EXPECT_EQ(hits.size(), 5u);
}

TEST_F(ColliderShapeThingTest, ARayStartingInsideTheOnlyShapeDoesNotSeeTheThing) {
  // Around a thing at (300, 200) the box covers x 280 to 320 and y 200 to 260, and the circle has
  // its centre at (300, 230). The start (305, 230) is inside both. From x 200 they are met after
  // 80 and 75 units, within the reach of 100.
  const std::vector<RefPtr<ColliderShape>> onlyShapes[] = {{Box(-20, 0, 40, 60)},
                                                           {Circle(0, 30, 25)}};
  for (const std::vector<RefPtr<ColliderShape>>& shapes : onlyShapes) {
    RefPtr<Thing> enemy = MakeThing({300, 200}, shapes);
    EXPECT_FALSE(ColliderShape::RayCastThing({305, 230}, {1, 0}, enemy.get(), 100))
        << "type " << shapes[0]->GetType();
    EXPECT_TRUE(ColliderShape::RayCastThing({200, 230}, {1, 0}, enemy.get(), 100))
        << "type " << shapes[0]->GetType();
  }
}

}  // namespace
