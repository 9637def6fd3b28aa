/*
 * Implements the scene tree: parents hold references to their children, and children point back
 * with a plain pointer. Entering and leaving the running scene passes down the tree and tells the
 * scheduler and the action manager whether each node is paused. The local transform and the child
 * order are brought up to date only when needed, guarded by dirty flags. visit() then walks the
 * tree, combining transforms, opacity and colour on the way down. Hooks may change the tree at
 * almost any point, so loops that call them run over a copy of the child list.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

#include "engine/action/ActionManager.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/schedule/Scheduler.h"

namespace engine {
namespace {

// Arrival numbers break ties between children of equal z-order; they only grow.
unsigned nextArrival() {
  static unsigned counter = 0;
  return ++counter;
}

}  // namespace

// Goes up when a child is added or detached and when an order changes, so a saved value that
// differs means the tree has changed.
uint64_t Node::s_treeVersion = 0;

RefPtr<Node> Node::create() {
  return initOrNull(new Node);
}

// The scheduler, actions and events know the node by its address, so they must forget it before
// that address becomes invalid. Children that are still held elsewhere live on without a parent.
Node::~Node() {
  Core& core = Core::instance();
  core.scheduler().unscheduleAll(this);
  core.actions().removeAll(this);
  core.events().removeListenersOf(this);
  for (const RefPtr<Node>& child : children_) child->parent_ = nullptr;
}

// --- Tree -------------------------------------------------------------------------------------

bool Node::addChild(const RefPtr<Node>& child) {
  return addChild(child, child ? child->localZOrder_ : 0);
}

bool Node::addChild(const RefPtr<Node>& child, int localZOrder) {
  // A node has at most one parent: it must be removed from the old one before it can be added
  // here.
  if (!child || child->parent_ || child.get() == this) return false;
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  ++s_treeVersion;
  // Comes last, so that the hook finds the child fully linked into the tree.
  if (running_) child->onEnter();
  return true;
}

bool Node::addChild(const RefPtr<Node>& child, int localZOrder, int tag) {
  if (!addChild(child, localZOrder)) return false;
  child->tag_ = tag;
  return true;
}

bool Node::addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name) {
  if (!addChild(child, localZOrder)) return false;
  child->name_ = name;
  return true;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (child && child->parent_ == this) detach(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->detach(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // children() returns a copy that also holds references, so removing from the real list does not
  // disturb the loop.
  for (const RefPtr<Node>& child : children()) removeChild(child.get(), cleanup);
}

void Node::detach(Node* child, bool cleanup) {
  // Hold the child until it is fully out: its exit hooks may drop other references.
  const RefPtr<Node> keep(child);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  if (child->parent_ != this) return;  // an exit hook moved it already
  child->parent_ = nullptr;
  children_.erase(std::find(children_.begin(), children_.end(), keep));
  ++s_treeVersion;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  // std::sort is not stable; the arrival number settles ties, so children with z-orders 1, 0, 1
  // added as A, B, C always come out as B, A, C.
  std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
    return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                              : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

std::vector<RefPtr<Node>> Node::children() const {
  sortChildren();
  return children_;
}

// Searches in drawing order, so of several children with the same tag the one with the lowest
// z-order is found. The pointer carries no reference.
Node* Node::childByTag(int tag) const {
  sortChildren();
  for (const RefPtr<Node>& child : children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

Node* Node::childByName(const std::string& name) const {
  sortChildren();
  for (const RefPtr<Node>& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

void Node::setLocalZOrder(int z) {
  if (z == localZOrder_) return;
  localZOrder_ = z;
  // The parent sorts again at its next lookup or visit. The arrival number stays, so among equals
  // the child takes its place by when it was added.
  if (parent_) parent_->childrenDirty_ = true;
  ++s_treeVersion;
}

// Sorts the children by the given test and renumbers them to keep that order.
void Node::orderChildren(bool (*behind)(const Node* a, const Node* b)) {
  sortChildren();
  // An insertion sort: stable, linear on an order that is nearly right already, and safe with
  // an order that is not strict (a NaN position), since it never looks outside the list.
  for (size_t i = 1; i < children_.size(); ++i) {
    for (size_t j = i; j > 0 && behind(children_[j].get(), children_[j - 1].get()); --j) {
      std::swap(children_[j], children_[j - 1]);
    }
  }
  // Numbers from 0 up match the new list, so a later sort leaves it as it is. Children that had a
  // negative z-order are now drawn in front of this node: -2, 5, 5 become 0, 1, 2.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->localZOrder_ = static_cast<int>(i);
  ++s_treeVersion;
}

// --- Geometry ---------------------------------------------------------------------------------

const AffineTransform& Node::nodeToParentTransform() const {
  if (!transformDirty_) return transform_;
  transformDirty_ = false;
  // Anchor to the origin, scale, rotate clockwise, then move to the position. Unturned nodes
  // need no sine and cosine: those of 0 are exactly 0 and 1.
  float cosine = 1, sine = 0;
  if (rotation_ != 0) {
    // Negated because a positive angle in this matrix turns counterclockwise when y points up.
    const float radians = -degreesToRadians(rotation_);
    cosine = std::cos(radians);
    sine = std::sin(radians);
  }
  AffineTransform& t = transform_;
  t.a = cosine * scaleX_;
  t.b = sine * scaleX_;
  t.c = -sine * scaleY_;
  t.d = cosine * scaleY_;
  const Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  // Places the anchor point exactly on the position. With size 100 x 50, anchor 0.5, 0.5, scale 2
  // and position (200, 100), the anchor lies at (50, 25), so tx = 200 - 2 * 50 = 100 and ty = 100
  // - 2 * 25 = 50.
  t.tx = position_.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
  t.ty = position_.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
  return t;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform world = nodeToParentTransform();
  // Each ancestor's transform is applied after what has been gathered below it, the same order
  // visit() uses from the top down.
  for (const Node* up = parent_; up; up = up->parent_)
    world = up->nodeToParentTransform().after(world);
  return world;
}

Rect Node::boundingBox() const {
  const Vec2 corner = nodeToParentTransform().apply({0, 0});
  return {corner, {contentSize_.width * scaleX_, contentSize_.height * scaleY_}};
}

// --- Look -------------------------------------------------------------------------------------

namespace {

uint8_t mixOpacity(uint8_t own, uint8_t up) {
  // The product is computed as int, so it cannot overflow: 128 under a parent at 128 gives 16384 /
  // 255 = 64, rounded down.
  return static_cast<uint8_t>(own * up / 255);
}

Color3B mixColor(Color3B own, Color3B up) {
  return {static_cast<uint8_t>(own.r * up.r / 255), static_cast<uint8_t>(own.g * up.g / 255),
          static_cast<uint8_t>(own.b * up.b / 255)};
}

}  // namespace

// Outside a visit this climbs the ancestors for as long as each parent cascades. During a visit
// the stored value answers at once.
uint8_t Node::displayedOpacity() const {
  if (visiting_) return visitOpacity_;
  if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
  return mixOpacity(opacity_, parent_->displayedOpacity());
}

Color3B Node::displayedColor() const {
  if (visiting_) return visitColor_;
  if (!parent_ || !parent_->cascadeColor_) return color_;
  return mixColor(color_, parent_->displayedColor());
}

// --- Running scene ----------------------------------------------------------------------------

void Node::onEnter() {
  // Set before the children enter, so a child added by a hook is entered by addChild() itself; the
  // test below then keeps it from entering twice.
  running_ = true;
  syncActivity();
  for (const RefPtr<Node>& child : children()) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  // Children leave before their parent does, the reverse of onEnter(). The parent test skips those
  // that a hook has moved away meanwhile.
  for (const RefPtr<Node>& child : children()) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  running_ = false;
  syncActivity();
}

void Node::pause() {
  paused_ = true;
  syncActivity();
}

void Node::resume() {
  paused_ = false;
  syncActivity();
}

// Passes the current isActive() on to both managers, so callers change running_ or paused_ first.
void Node::syncActivity() {
  Core& core = Core::instance();
  core.scheduler().setPaused(this, !isActive());
  core.actions().setPaused(this, !isActive());
}

// --- Scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate() {
  syncActivity();
  // The node is held through its own callbacks: one may drop its last reference.
  Core::instance().scheduler().scheduleUpdate(this, [this](float dt) {
    const RefPtr<Node> keep(*this);
    update(dt);
  });
}

void Node::unscheduleUpdate() {
  Core::instance().scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  syncActivity();
  Core::instance().scheduler().schedule(this, key, held(std::move(callback)), interval);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  syncActivity();
  Core::instance().scheduler().scheduleOnce(this, key, held(std::move(callback)), delay);
}

// Wraps a callback so that the node survives the call. The wrapper stores only a plain pointer, so
// a schedule does not keep the node alive; the destructor unschedules it instead.
std::function<void(float)> Node::held(std::function<void(float)> callback) {
  return [this, callback = std::move(callback)](float elapsed) {
    const RefPtr<Node> keep(*this);
    callback(elapsed);
  };
}

void Node::unschedule(const std::string& key) {
  Core::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
  Core::instance().scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
  return Core::instance().scheduler().isScheduled(this, key);
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  return Core::instance().actions().add(std::move(action), this);
}

void Node::stopAllActions() {
  Core::instance().actions().removeAll(this);
}

void Node::stopActionsByTag(int tag) {
  Core::instance().actions().removeByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
  return Core::instance().actions().byTag(tag, this);
}

size_t Node::runningActionCount() const {
  return Core::instance().actions().count(this);
}

// Stops actions and schedules for the whole subtree, not just for this node.
void Node::cleanup() {
  stopAllActions();
  unscheduleAll();
  for (const RefPtr<Node>& child : children()) child->cleanup();
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld) {
  // An invisible node hides its whole subtree.
  if (!visible_) return;
  const AffineTransform world = parentWorld.after(nodeToParentTransform());
  // The parent, when it is being drawn too, knows its own displayed values at once.
  visitOpacity_ = displayedOpacity();
  visitColor_ = displayedColor();
  // Must follow the two lines above: with the flag set, the displayed values would return what the
  // last visit stored.
  visiting_ = true;
  sortChildren();
  // Indexes over the sorted list: drawing never changes the tree.
  size_t i = 0;
  // Children with negative z-order go behind the node's own drawing, the rest in front: -1, 0, 3
  // gives the first child, the node, then the other two.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
    children_[i]->visit(renderer, world);
  }
  draw(renderer, world);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
  visiting_ = false;
}

}  // namespace engine
