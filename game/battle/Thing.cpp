/*
 * Gives a thing its id, reports it to the battle's registry, and keeps the shapes that the screen
 * tests and the debug drawing read. A change to the shapes runs in a fixed order: the list first,
 * then the drawing, then onPlacementChanged, so both readers see the new list. The current
 * registry is looked up at each report, so a thing also works while there is none.
 */
#include "battle/Thing.h"

#include <algorithm>

#include "battle/ColliderBox.h"
#include "battle/ColliderCircle.h"
#include "battle/ThingRegistry.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/DrawNode.h"

namespace {

constexpr int kPlainThingType = 6;
constexpr unsigned kCircleSegments = 20;
constexpr engine::Color4F kBoxVisualColor{1.0f, 0.0f, 0.0f, 128.0f / 255.0f};
constexpr engine::Color4F kCircleVisualColor{1.0f, 0.0f, 0.0f, 0.5f};

struct Edges {
  float left, right, bottom, top;
};

// A shape's edges on screen with the thing's origin at `origin`; circles are centred on it.
Edges ScreenEdges(const ColliderShape& shape, engine::Vec2 origin) {
  // A shape that is not a box is cast to a circle unchecked, here and in UpdateColliderVisual, so
  // a third kind of shape needs a branch in both.
  if (shape.GetType() == ColliderShape::s_nTypeBox) {
    const engine::Rect& rect = static_cast<const ColliderBox&>(shape).GetRect();
    // A 20 x 31 box at (-13, 0) on a thing at (100, 50) spans x 87 to 107 and y 50 to 81.
    const float left = origin.x + rect.origin.x;
    const float bottom = origin.y + rect.origin.y;
    return {left, left + rect.size.width, bottom, bottom + rect.size.height};
  }
  const float radius = static_cast<const ColliderCircle&>(shape).GetRadius();
  return {origin.x - radius, origin.x + radius, origin.y - radius, origin.y + radius};
}

}  // namespace

int Thing::s_nID = 0;
bool Thing::s_bShowColliderVisual = false;

engine::RefPtr<Thing> Thing::create() {
  return engine::initOrNull(new Thing);
}

Thing::~Thing() {
  engine::EventDispatcher& events = engine::Core::instance().events();
  // Members outlive the destructor's body, so each listener is still held here while the
  // dispatcher takes it out.
  for (const engine::RefPtr<engine::EventListener>& listener : m_listeners) {
    events.removeListener(listener.get());
  }
}

bool Thing::init() {
  if (!Node::init()) return false;
  // Counts up before assigning, so the first thing gets 1 and 0 stays free to mean no thing.
  m_id = ++s_nID;
  return true;
}

void Thing::onEnter() {
  Node::onEnter();
  if (ThingRegistry* registry = ThingRegistry::Current()) registry->OnAddThing(m_id, this);
}

void Thing::onExit() {
  if (ThingRegistry* registry = ThingRegistry::Current()) registry->OnRemoveThing(m_id, this);
  Node::onExit();
}

void Thing::onPlacementChanged() {
  // Only a thing in the running scene is in the registry's index.
  if (!isRunning()) return;
  if (ThingRegistry* registry = ThingRegistry::Current()) registry->OnMoveThing(m_id, this);
}

int Thing::GetType() const {
  return kPlainThingType;
}

unsigned Thing::GetFlag() const {
  return m_flag;
}

bool Thing::IsSetFlag(int mask) const {
  const auto bits = static_cast<unsigned>(mask);
  // With flags 5, mask 4 passes and mask 6 fails, since 5 & 6 is 4. Mask 0 always passes.
  return (m_flag & bits) == bits;
}

void Thing::AddCollider(ColliderShape* shape) {
  if (shape == nullptr) return;
  m_colliders.emplace_back(shape);
  UpdateColliderVisual();
  onPlacementChanged();
}

void Thing::RemoveCollider(ColliderShape* shape) {
  const auto it = std::find_if(
      m_colliders.begin(), m_colliders.end(),
      [shape](const engine::RefPtr<ColliderShape>& held) { return held.get() == shape; });
  if (shape == nullptr || it == m_colliders.end()) return;
  // May release the last reference, so the shape must not be used past this point. One that was
  // added twice stays listed once.
  m_colliders.erase(it);
  UpdateColliderVisual();
  onPlacementChanged();
}

void Thing::ClearCollider() {
  m_colliders.clear();
  // A debug drawing of shapes that are gone would mislead.
  UpdateColliderVisual();
  onPlacementChanged();
}

const std::vector<engine::RefPtr<ColliderShape>>& Thing::GetCollider() const {
  return m_colliders;
}

void Thing::UpdateColliderVisual() {
  // The old drawing goes whether the switch is on or off, so flipping the switch shows on a thing
  // only at its next call.
  if (m_colliderVisual) {
    m_colliderVisual->removeFromParent();
    m_colliderVisual.reset();
  }
  if (!s_bShowColliderVisual) return;
  engine::RefPtr<engine::DrawNode> visual = engine::DrawNode::create();
  for (const engine::RefPtr<ColliderShape>& shape : m_colliders) {
    if (shape->GetType() == ColliderShape::s_nTypeBox) {
      const engine::Rect& rect = static_cast<const ColliderBox&>(*shape).GetRect();
      visual->drawSolidRect(rect.origin, {rect.maxX(), rect.maxY()}, kBoxVisualColor);
    } else {
      const auto& circle = static_cast<const ColliderCircle&>(*shape);
      visual->drawSolidCircle(circle.GetPos(), circle.GetRadius(), kCircleSegments,
                              kCircleVisualColor);
    }
  }
  addChild(visual);
  m_colliderVisual = visual;
}

bool Thing::IsInScreen() const {
  // any_of over an empty list is false, so a thing without shapes needs its own answer; the all_of
  // in IsAllInScreen is already true for one.
  if (m_colliders.empty()) return true;
  const engine::Vec2 origin = convertToWorldSpace({0.0f, 0.0f});
  const engine::Size screen = engine::Core::instance().visibleSize();
  return std::any_of(
      m_colliders.begin(), m_colliders.end(), [&](const engine::RefPtr<ColliderShape>& shape) {
        const Edges e = ScreenEdges(*shape, origin);
        // Strict comparisons: a shape whose right edge is exactly at 0 only touches the border and
        // counts as out, whereas IsAllInScreen accepts a left edge at 0.
        return e.right > 0 && e.left < screen.width && e.top > 0 && e.bottom < screen.height;
      });
}

bool Thing::IsAllInScreen() const {
  const engine::Vec2 origin = convertToWorldSpace({0.0f, 0.0f});
  const engine::Size screen = engine::Core::instance().visibleSize();
  return std::all_of(
      m_colliders.begin(), m_colliders.end(), [&](const engine::RefPtr<ColliderShape>& shape) {
        const Edges e = ScreenEdges(*shape, origin);
        return e.right <= screen.width && e.top <= screen.height && e.left >= 0 && e.bottom >= 0;
      });
}

void Thing::AddListener(const engine::RefPtr<engine::EventListener>& listener) {
  // One registered elsewhere is not ours to take out later.
  if (!listener || listener->isRegistered()) return;
  engine::Core::instance().events().addListener(listener, this);
  m_listeners.push_back(listener);
}
