#include "battle/ColliderShape.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "battle/ColliderBox.h"
#include "battle/ColliderCircle.h"
#include "battle/Thing.h"

using engine::Vec2;

namespace {

// π/180 as a 32-bit float. The engine turns nodes clockwise in degrees, Box2D counter-clockwise
// in radians, hence the sign where it is used.
constexpr float kRadiansPerDegree = 0.017453292f;

struct Pose {
  Vec2 position;
  float angle;
};

Pose PoseOf(const Thing& thing) {
  return {thing.position(), -thing.rotation() * kRadiansPerDegree};
}

bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Box2D asserts on NaN inside its ray casts; a broken placement simply touches nothing.
bool IsFinite(const Pose& pose) {
  return IsFinite(pose.position) && std::isfinite(pose.angle);
}

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

Vec2 FromB2(const b2Vec2& v) {
  return {v.x, v.y};
}

// Shapes are turned about the thing's origin and then carry their own orientation, so the
// Box2D transform only translates.
b2Transform TranslationTo(Vec2 centre) {
  b2Transform transform;
  transform.p = ToB2(centre);
  transform.q.Set(0.0f);
  return transform;
}

Vec2 WorldCentre(Vec2 local, const Pose& pose) {
  return (pose.angle != 0.0f ? local.rotated(pose.angle) : local) + pose.position;
}

Vec2 HalfSize(const ColliderBox& box) {
  return {box.GetRect().size.width / 2, box.GetRect().size.height / 2};
}

Vec2 BoxCentre(const ColliderBox& box, const Pose& pose) {
  return WorldCentre(box.GetRect().origin + HalfSize(box), pose);
}

// An axis-aligned box that surely holds a placed shape with everything Box2D may still count as
// touching it: the polygon skin, and a margin for the rounding of the exact tests. Only ever
// used to say "no" early, so it errs on the large side.
struct Bounds {
  float minX, minY, maxX, maxY;

  bool Overlaps(const Bounds& o) const {
    return !(maxX < o.minX || o.maxX < minX || maxY < o.minY || o.maxY < minY);
  }
};

Bounds AroundPoint(Vec2 centre, float halfWidth, float halfHeight) {
  const float scale = std::max({std::fabs(centre.x), std::fabs(centre.y), halfWidth, halfHeight});
  const float pad = b2_polygonRadius + 0.01f + scale * 1e-4f;
  return {centre.x - halfWidth - pad, centre.y - halfHeight - pad, centre.x + halfWidth + pad,
          centre.y + halfHeight + pad};
}

Bounds BoundsOf(const ColliderBox& box, const Pose& pose) {
  const Vec2 half = HalfSize(box);
  if (pose.angle == 0.0f) return AroundPoint(BoxCentre(box, pose), half.x, half.y);
  const float cosine = std::fabs(std::cos(pose.angle)), sine = std::fabs(std::sin(pose.angle));
  return AroundPoint(BoxCentre(box, pose), cosine * half.x + sine * half.y,
                     sine * half.x + cosine * half.y);
}

Bounds BoundsOf(const ColliderCircle& circle, const Pose& pose) {
  const float radius = std::fabs(circle.GetRadius());
  return AroundPoint(WorldCentre(circle.GetPos(), pose), radius, radius);
}

// The segment that a ray can hit along, from its start to its last reachable point.
Bounds BoundsOfRay(Vec2 start, Vec2 ray, float maxFraction) {
  const Vec2 end = start + ray * maxFraction;
  const Vec2 centre = (start + end) * 0.5f;
  return AroundPoint(centre, std::fabs(end.x - start.x) / 2, std::fabs(end.y - start.y) / 2);
}

struct PlacedBox {
  b2PolygonShape polygon;
  b2Transform transform;
};

PlacedBox Place(const ColliderBox& box, const Pose& pose) {
  const Vec2 half = HalfSize(box);
  PlacedBox placed;
  // Unturned, the plain form gives the very same polygon without Box2D's sine and cosine.
  if (pose.angle == 0.0f) {
    placed.polygon.SetAsBox(half.x, half.y);
  } else {
    placed.polygon.SetAsBox(half.x, half.y, b2Vec2(0.0f, 0.0f), pose.angle);
  }
  placed.transform = TranslationTo(BoxCentre(box, pose));
  return placed;
}

struct PlacedCircle {
  b2CircleShape circle;
  b2Transform transform;
};

PlacedCircle Place(const ColliderCircle& shape, const Pose& pose) {
  PlacedCircle placed;
  placed.circle.m_radius = shape.GetRadius();
  placed.circle.m_p.SetZero();
  placed.transform = TranslationTo(WorldCentre(shape.GetPos(), pose));
  return placed;
}

bool CollideBoxes(const ColliderBox& a, const Pose& poseA, const ColliderBox& b, const Pose& poseB,
                  Vec2& normal) {
  // Most pairs of a frame are far apart: two upright boxes that do not even meet as rectangles
  // need no Box2D.
  if (poseA.angle == 0.0f && poseB.angle == 0.0f) {
    const engine::Rect ra(BoxCentre(a, poseA) - HalfSize(a), a.GetRect().size);
    const engine::Rect rb(BoxCentre(b, poseB) - HalfSize(b), b.GetRect().size);
    if (!ra.intersects(rb)) return false;
  } else if (!BoundsOf(a, poseA).Overlaps(BoundsOf(b, poseB))) {
    return false;
  }
  const PlacedBox pa = Place(a, poseA);
  const PlacedBox pb = Place(b, poseB);
  b2Manifold manifold;
  b2CollidePolygons(&manifold, &pa.polygon, pa.transform, &pb.polygon, pb.transform);
  if (manifold.pointCount < 1) return false;
  // Box2D reports the normal of the face it took as reference; a face of B points back at A.
  const Vec2 faceNormal = FromB2(manifold.localNormal);
  normal = manifold.type == b2Manifold::e_faceB ? -faceNormal : faceNormal;
  return true;
}

bool CollideCircles(const ColliderCircle& a, const Pose& poseA, const ColliderCircle& b,
                    const Pose& poseB, Vec2& normal) {
  const Vec2 d = WorldCentre(b.GetPos(), poseB) - WorldCentre(a.GetPos(), poseA);
  const float reach = a.GetRadius() + b.GetRadius();
  if (d.x * d.x + d.y * d.y > reach * reach) return false;
  normal = d.normalized();
  return true;
}

// The normal points from the box towards the circle.
bool CollideBoxCircle(const ColliderBox& box, const Pose& boxPose, const ColliderCircle& circle,
                      const Pose& circlePose, Vec2& normal) {
  if (!BoundsOf(box, boxPose).Overlaps(BoundsOf(circle, circlePose))) return false;
  const PlacedBox pb = Place(box, boxPose);
  const PlacedCircle pc = Place(circle, circlePose);
  b2Manifold manifold;
  b2CollidePolygonAndCircle(&manifold, &pb.polygon, pb.transform, &pc.circle, pc.transform);
  if (manifold.pointCount == 0) return false;
  normal = FromB2(manifold.localNormal);
  return true;
}

const ColliderBox& AsBox(const ColliderShape& shape) {
  return static_cast<const ColliderBox&>(shape);
}

const ColliderCircle& AsCircle(const ColliderShape& shape) {
  return static_cast<const ColliderCircle&>(shape);
}

// Empty for a type that touches nothing.
std::optional<Bounds> BoundsOf(const ColliderShape& shape, const Pose& pose) {
  switch (shape.GetType()) {
    case ColliderShape::s_nTypeBox:
      return BoundsOf(AsBox(shape), pose);
    case ColliderShape::s_nTypeCircle:
      return BoundsOf(AsCircle(shape), pose);
    default:
      return std::nullopt;
  }
}

}  // namespace

engine::RefPtr<ColliderShape> ColliderShape::CreateCollider(const sColliderInfo* info) {
  if (info == nullptr) return nullptr;
  switch (info->type) {
    case s_nTypeBox:
      return ColliderBox::Create(info->rect);
    case s_nTypeCircle:
      return ColliderCircle::Create(info->pos, info->radius);
    default:
      return nullptr;
  }
}

bool ColliderShape::Collider(const ColliderShape* a, const ColliderShape* b, Vec2 posA, Vec2 posB,
                             float angleA, float angleB, ColliderInfo* info) {
  const Pose poseA{posA, angleA};
  const Pose poseB{posB, angleB};
  if (a == nullptr || b == nullptr || !IsFinite(poseA) || !IsFinite(poseB)) return false;
  const int typeA = a->GetType();
  const int typeB = b->GetType();
  Vec2 normal;
  bool hit = false;
  if (typeA == s_nTypeBox && typeB == s_nTypeBox) {
    hit = CollideBoxes(AsBox(*a), poseA, AsBox(*b), poseB, normal);
  } else if (typeA == s_nTypeCircle && typeB == s_nTypeCircle) {
    hit = CollideCircles(AsCircle(*a), poseA, AsCircle(*b), poseB, normal);
  } else if (typeA == s_nTypeBox && typeB == s_nTypeCircle) {
    hit = CollideBoxCircle(AsBox(*a), poseA, AsCircle(*b), poseB, normal);
  } else if (typeA == s_nTypeCircle && typeB == s_nTypeBox) {
    hit = CollideBoxCircle(AsBox(*b), poseB, AsCircle(*a), poseA, normal);
    normal = -normal;
  }
  if (hit && info != nullptr) {
    info->normal1 = normal;
    info->normal2 = -normal;
  }
  return hit;
}

bool ColliderShape::ColliderThing(const Thing* a, const Thing* b, ColliderInfo* info) {
  if (a == nullptr || b == nullptr) return false;
  const Pose poseA = PoseOf(*a);
  const Pose poseB = PoseOf(*b);
  const std::vector<engine::RefPtr<ColliderShape>>& shapesA = a->GetCollider();
  const std::vector<engine::RefPtr<ColliderShape>>& shapesB = b->GetCollider();
  for (size_t i = 0; i < shapesA.size(); ++i) {
    for (size_t j = 0; j < shapesB.size(); ++j) {
      if (!Collider(shapesA[i].get(), shapesB[j].get(), poseA.position, poseB.position, poseA.angle,
                    poseB.angle, info)) {
        continue;
      }
      if (info != nullptr) {
        info->index1 = static_cast<unsigned>(i);
        info->index2 = static_cast<unsigned>(j);
      }
      return true;
    }
  }
  return false;
}

namespace {

// The ray test of RayCast() on checked input; `reach` is the ray's bounds (none for a negative
// maximum fraction), worked out once by callers that test several shapes.
bool RayCastPlaced(Vec2 start, Vec2 ray, const ColliderShape& shape, const Pose& pose,
                   float maxFraction, const std::optional<Bounds>& reach, RayCastInfo* info) {
  // Most rays of a frame pass far from most shapes. A negative reach is left to Box2D.
  if (reach) {
    const std::optional<Bounds> bounds = BoundsOf(shape, pose);
    if (!bounds || !bounds->Overlaps(*reach)) return false;
  }
  b2RayCastInput input;
  input.p1 = ToB2(start);
  input.p2 = ToB2(start + ray);
  input.maxFraction = maxFraction;
  b2RayCastOutput output;
  bool hit = false;
  if (shape.GetType() == ColliderShape::s_nTypeBox) {
    const PlacedBox placed = Place(AsBox(shape), pose);
    hit = placed.polygon.RayCast(&output, input, placed.transform, 0);
  } else if (shape.GetType() == ColliderShape::s_nTypeCircle) {
    const PlacedCircle placed = Place(AsCircle(shape), pose);
    hit = placed.circle.RayCast(&output, input, placed.transform, 0);
  }
  if (hit && info != nullptr) {
    info->normal = FromB2(output.normal);
    info->fraction = output.fraction;
  }
  return hit;
}

bool IsUsableRay(Vec2 start, Vec2 ray, float maxFraction) {
  return IsFinite(start) && IsFinite(start + ray) && std::isfinite(maxFraction);
}

std::optional<Bounds> ReachOf(Vec2 start, Vec2 ray, float maxFraction) {
  if (maxFraction < 0.0f) return std::nullopt;
  return BoundsOfRay(start, ray, maxFraction);
}

}  // namespace

bool ColliderShape::RayCast(Vec2 start, Vec2 ray, const ColliderShape* shape, Vec2 pos, float angle,
                            float maxFraction, RayCastInfo* info) {
  const Pose pose{pos, angle};
  if (shape == nullptr || !IsUsableRay(start, ray, maxFraction) || !IsFinite(pose)) return false;
  return RayCastPlaced(start, ray, *shape, pose, maxFraction, ReachOf(start, ray, maxFraction),
                       info);
}

bool ColliderShape::RayCastThing(Vec2 start, Vec2 ray, const Thing* thing, float maxFraction,
                                 std::vector<RayCastInfo>* hits) {
  if (thing == nullptr) return false;
  const Pose pose = PoseOf(*thing);
  if (!IsUsableRay(start, ray, maxFraction) || !IsFinite(pose)) return false;
  const std::optional<Bounds> reach = ReachOf(start, ray, maxFraction);
  const std::vector<engine::RefPtr<ColliderShape>>& shapes = thing->GetCollider();
  const size_t first = hits != nullptr ? hits->size() : 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    RayCastInfo hit;
    hit.index = static_cast<unsigned>(i);
    if (shapes[i] == nullptr ||
        !RayCastPlaced(start, ray, *shapes[i], pose, maxFraction, reach, &hit)) {
      continue;
    }
    // Without a list the answer is known at the first hit.
    if (hits == nullptr) return true;
    hits->push_back(hit);
  }
  if (hits == nullptr || hits->size() == first) return false;
  std::vector<RayCastInfo>& list = *hits;
  for (size_t i = first; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (list[i].fraction > list[j].fraction) std::swap(list[i], list[j]);
    }
  }
  return true;
}

bool ColliderShape::ThingBounds(const Thing* thing, engine::Rect* bounds) {
  if (thing == nullptr || bounds == nullptr) return false;
  const Pose pose = PoseOf(*thing);
  if (!IsFinite(pose)) return false;
  std::optional<Bounds> all;
  for (const engine::RefPtr<ColliderShape>& shape : thing->GetCollider()) {
    const std::optional<Bounds> one = BoundsOf(*shape, pose);
    if (!one) continue;
    if (!all) {
      all = one;
      continue;
    }
    all = Bounds{std::min(all->minX, one->minX), std::min(all->minY, one->minY),
                 std::max(all->maxX, one->maxX), std::max(all->maxY, one->maxY)};
  }
  if (!all) return false;
  *bounds = engine::Rect(all->minX, all->minY, all->maxX - all->minX, all->maxY - all->minY);
  return true;
}

engine::Rect ColliderShape::RayBounds(Vec2 start, Vec2 ray, float maxFraction) {
  const Bounds reach = BoundsOfRay(start, ray, std::max(0.0f, maxFraction));
  return {reach.minX, reach.minY, reach.maxX - reach.minX, reach.maxY - reach.minY};
}
