// battle: collision shapes of battle objects and the game's only collision tests (overlap of two
// things, a ray against a thing); sColliderInfo is the configuration form of one shape.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

class ColliderBox;
class ColliderCircle;
class Thing;

// The answer of an overlap test: which shapes touch, and the contact normal from the first
// shape towards the second (normal2 is its negation).
struct ColliderInfo {
  unsigned index1 = 0;
  unsigned index2 = 0;
  engine::Vec2 normal1;
  engine::Vec2 normal2;
};

// One hit of a ray: the shape's position in its thing's list, the surface normal there, and
// where along the ray vector the hit lies (start + fraction * ray).
struct RayCastInfo {
  unsigned index = 0;
  engine::Vec2 normal;
  float fraction = 0.0f;
};

// Shared by reference count: a thing holds one reference on each of its shapes. The only kinds
// are ColliderBox (type 0) and ColliderCircle (type 1). Shapes are in their thing's local
// coordinates; overlap and ray tests place them at the thing's position in its parent, turned
// by its rotation about that point (its scale is not applied). Box2D gives polygons a skin of
// 0.01 units, so a box reaches that much further, except in the test of two upright boxes.
class ColliderShape : public engine::Ref {
 public:
  struct sColliderInfo {
    int type = 2;
    engine::Vec2 pos;
    float radius = 0.0f;
    engine::Rect rect;
  };

  static constexpr int s_nTypeBox = 0;
  static constexpr int s_nTypeCircle = 1;

  virtual int GetType() const { return m_type; }

  // A box (type 0) or a circle (type 1) from its configuration; null for any other type, for
  // null and for the dimensions the kinds refuse. Nothing else holds the new shape.
  static engine::RefPtr<ColliderShape> CreateCollider(const sColliderInfo* info);

  // Overlap of two shapes placed at the given positions and angles (radians, counter-clockwise);
  // touching counts. With `info`, a hit fills normal1 and normal2. Null shapes and non-finite
  // placements never overlap.
  static bool Collider(const ColliderShape* a, const ColliderShape* b, engine::Vec2 posA,
                       engine::Vec2 posB, float angleA, float angleB, ColliderInfo* info = nullptr);
  // Overlap of two things: the first touching pair, a's shapes outermost, b's innermost; with
  // `info`, a hit fills all four fields. Things without shapes never overlap.
  static bool ColliderThing(const Thing* a, const Thing* b, ColliderInfo* info = nullptr);
  // The ray from `start` along `ray` against one placed shape, up to start + maxFraction * ray.
  // A ray that starts inside the shape misses it. With `info`, a hit fills normal and fraction
  // (index is the caller's).
  static bool RayCast(engine::Vec2 start, engine::Vec2 ray, const ColliderShape* shape,
                      engine::Vec2 pos, float angle, float maxFraction,
                      RayCastInfo* info = nullptr);
  // The ray against every shape of the thing. With `hits`, every hit is appended after what the
  // list already holds, the new ones in ascending fraction.
  static bool RayCastThing(engine::Vec2 start, engine::Vec2 ray, const Thing* thing,
                           float maxFraction, std::vector<RayCastInfo>* hits = nullptr);

  // For a broad phase in front of the tests above. ThingBounds: a box that holds every shape of
  // the thing as the tests place it, with room to spare, so a thing whose box misses another's
  // (or a ray's) never touches it; false for a thing without shapes or with a broken placement,
  // which touches nothing. RayBounds: the same for the reach of a ray (a negative reach counts
  // as none).
  static bool ThingBounds(const Thing* thing, engine::Rect* bounds);
  static engine::Rect RayBounds(engine::Vec2 start, engine::Vec2 ray, float maxFraction);

 protected:
  ~ColliderShape() override = default;

 private:
  // Only the two kinds exist, so a type names its class.
  friend class ColliderBox;
  friend class ColliderCircle;
  explicit ColliderShape(int type) : m_type(type) {}

  int m_type;
};
