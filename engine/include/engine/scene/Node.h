// scene: Node, the element of the scene graph. A node owns its children; it is active (its
// updates, timers, actions and listeners run) only while it is part of the running scene and
// not paused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
 public:
  static constexpr int kNoTag = -1;

  // Constructs a node and runs init(); null when init() fails.
  static RefPtr<Node> create();

  // The parameterless set-up hook; subclasses extend it and report failure by returning false.
  virtual bool init() { return true; }

  // --- Tree ---------------------------------------------------------------------------------
  // Takes a reference on the child. A child that already has a parent is refused (false).
  bool addChild(const RefPtr<Node>& child);
  bool addChild(const RefPtr<Node>& child, int localZOrder);
  bool addChild(const RefPtr<Node>& child, int localZOrder, int tag);
  bool addChild(const RefPtr<Node>& child, int localZOrder, const std::string& name);
  // Detaches the child (it leaves the running scene first). With cleanup its actions and
  // timers are stopped too. The child is destroyed if nothing else holds it.
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);

  // Non-owning; null for a root.
  Node* parent() const { return parent_; }
  // A snapshot in child order (local z-order, then order of arrival): the tree may be changed
  // while the snapshot is walked.
  std::vector<RefPtr<Node>> children() const;
  // The children in the same order without a copy: valid only while nothing changes the tree,
  // for walks that call no code of the nodes.
  const std::vector<RefPtr<Node>>& orderedChildren() const {
    sortChildren();
    return children_;
  }
  size_t childCount() const { return children_.size(); }
  Node* childByTag(int tag) const;
  Node* childByName(const std::string& name) const;

  int localZOrder() const { return localZOrder_; }
  void setLocalZOrder(int z);
  // Grows with every change that can change the drawing order of any tree: a child added or
  // removed, a z-order changed, children reordered. Lets others keep what they derive from
  // that order until it changes.
  static uint64_t treeVersion() { return s_treeVersion; }
  // Puts the children in the order `behind` gives (true when a draws behind b; children it
  // cannot tell apart keep their order) and gives them the z-orders 0, 1, 2, ... in it. Done in
  // place, quickest when little changed since the last time, and the next draw needs no sort.
  void orderChildren(bool (*behind)(const Node* a, const Node* b));
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // --- Geometry -----------------------------------------------------------------------------
  // The anchor point of the content size (0..1 on each axis) sits at the position in the parent.
  Vec2 position() const { return position_; }
  void setPosition(Vec2 position) {
    position_ = position;
    transformDirty_ = true;
    onPlacementChanged();
  }
  void setPosition(float x, float y) { setPosition({x, y}); }
  Vec2 anchorPoint() const { return anchor_; }
  // Virtual so that a node may hand the point on to the child that shows it.
  virtual void setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
  }
  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size size) {
    contentSize_ = size;
    transformDirty_ = true;
  }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
  }
  void setScaleX(float scale) {
    scaleX_ = scale;
    transformDirty_ = true;
  }
  void setScaleY(float scale) {
    scaleY_ = scale;
    transformDirty_ = true;
  }
  // Degrees, clockwise on screen.
  float rotation() const { return rotation_; }
  void setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
    onPlacementChanged();
  }

  // Worked out again only after a change of position, anchor, size, scale or rotation.
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  // The content box in the parent's coordinates (unrotated nodes; rotation widens nothing).
  Rect boundingBox() const;

  // --- Look ---------------------------------------------------------------------------------
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  uint8_t opacity() const { return opacity_; }
  // Virtual like setAnchorPoint().
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  Color3B color() const { return color_; }
  void setColor(Color3B color) { color_ = color; }
  // With cascading on, this node's opacity (colour) multiplies into its children's.
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
  // The opacity and colour that are drawn, after the cascading ancestors'. During the drawing
  // walk they are handed down from the parent rather than worked out from the root.
  uint8_t displayedOpacity() const;
  Color3B displayedColor() const;

  // --- Running scene ------------------------------------------------------------------------
  // Called when the node joins the running scene: the base marks the node running, then enters
  // each child. Overrides call the base first, so the whole subtree has entered when their own
  // code runs.
  virtual void onEnter();
  // Called when the node leaves the running scene: the base exits each child, then marks the
  // node stopped. Overrides call the base last.
  virtual void onExit();
  bool isRunning() const { return running_; }

  // Pausing stops the node's updates, timers, actions and listeners (not its children's).
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Running and not paused.
  bool isActive() const { return running_ && !paused_; }

  // --- Scheduling ---------------------------------------------------------------------------
  // update(dt) once per frame while the node is active.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  // `callback` every `interval` seconds (0: every frame) until unscheduled. A second schedule
  // under the same key replaces the first and starts its time anew.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  // `callback` once, `delay` seconds from now (0: the next frame). A second call under the same
  // key replaces a call still pending, and the delay counts from the second call.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;

  // --- Actions ------------------------------------------------------------------------------
  // Starts the action on this node and returns it; the action manager owns it until it ends.
  Action* runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  void stopActionsByTag(int tag);
  Action* actionByTag(int tag) const;
  size_t runningActionCount() const;

  // Stops actions and timers of the node and its whole subtree.
  void cleanup();

  // --- Drawing ------------------------------------------------------------------------------
  // Draws the node itself with its world transform; plain nodes draw nothing.
  virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) {}
  // The drawing walk: children with negative z-order, the node, the others; an invisible
  // node hides its subtree. Virtual so that a node may bracket its subtree (a clip); overrides
  // call the base for the walk itself.
  virtual void visit(Renderer& renderer, const AffineTransform& parentWorld);

 protected:
  Node() = default;
  ~Node() override;

  // Told after each change of position or rotation, so that a node kept in an index of places
  // can have its entry looked at again.
  virtual void onPlacementChanged() {}

 private:
  void sortChildren() const;
  void detach(Node* child, bool cleanup);
  void syncActivity();
  std::function<void(float)> held(std::function<void(float)> callback);

  static uint64_t s_treeVersion;

  Node* parent_ = nullptr;
  mutable std::vector<RefPtr<Node>> children_;
  mutable bool childrenDirty_ = false;
  int localZOrder_ = 0;
  unsigned arrival_ = 0;
  int tag_ = kNoTag;
  std::string name_;

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  float rotation_ = 0;
  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_ = colors::kWhite;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  // Set for the node's own part of the drawing walk: what it and its subtree are drawn with.
  bool visiting_ = false;
  uint8_t visitOpacity_ = 255;
  Color3B visitColor_;

  bool running_ = false;
  bool paused_ = false;
};

}  // namespace engine
