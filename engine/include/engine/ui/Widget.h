// ui: Widget, the base of the interface's nodes: enabled state, touch handling with a phase
// callback, a hit test on its box, relative placement and cloning of whole subtrees.
#pragma once

#include <functional>

#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/ui/Placement.h"

namespace engine {

class ScrollView;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget&, TouchPhase)>;

  // A plain widget: a box that groups others; touch off, anchor (0, 0).
  static RefPtr<Widget> create();

  bool init() override;

  // --- State --------------------------------------------------------------------------------
  // A disabled widget claims no touches (and a button shows its disabled image).
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Whether the widget claims touches on its box. Plain widgets start off, buttons and scroll
  // views on.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // A swallowing widget (the default) keeps its touches from the listeners behind it.
  void setSwallowTouches(bool swallow);
  bool isSwallowingTouches() const { return swallowTouches_; }
  // True from a claimed touch's start while the finger stays on the box.
  bool isHighlighted() const { return highlighted_; }

  // Called for each phase of the touches the widget claims; not copied by clone(). A touch
  // that ends off the box, or that a scroll view takes over as a drag, ends with Cancelled.
  void setTouchCallback(TouchCallback callback) { touchCallback_ = std::move(callback); }

  // The world point lies in the box, the widget and all its ancestors are visible, and every
  // clipping ancestor (a scroll view) holds the point too.
  bool hitTest(Vec2 worldPoint) const;

  // --- Placement ----------------------------------------------------------------------------
  void setPlacement(const Placement& placement) { placement_ = placement; }
  const Placement& placement() const { return placement_; }
  // Sets the content size and re-places the whole subtree: each widget below takes its
  // placement against its parent's new size.
  void applyLayout(Size size);

  // --- Copies -------------------------------------------------------------------------------
  // A copy of the widget and its widget subtree (names, tags, geometry, look, settings, images),
  // without callbacks and not attached anywhere; null when a piece cannot be made. Nodes that
  // are not widgets (added by hand) are not copied.
  RefPtr<Widget> clone() const;

  // The node that holds the widget's content children; a scroll view's is its inner container.
  virtual Node* contentParent() { return this; }
  const Node* contentParent() const { return const_cast<Widget*>(this)->contentParent(); }

  // A scroll view that has taken over a touch as a drag ends the press: the callback hears
  // Cancelled and nothing more of that touch.
  void cancelPress();

  void onEnter() override;
  void onExit() override;

 protected:
  Widget() = default;

  // Clones are made by making a blank widget of the same kind and copying this one's settings
  // into it; overrides call the base.
  virtual RefPtr<Widget> createBlank() const { return create(); }
  virtual void copyFrom(const Widget& other);

  // Places the children of contentParent() against its size, then their subtrees.
  virtual void layoutChildren();
  // A clipping widget keeps touches off the parts of its descendants that lie outside it.
  virtual bool clipsChildren() const { return false; }
  virtual void onHighlightChanged() {}
  virtual void onEnabledChanged() {}

  // The touch hooks, called through the widget's listener; overrides call the base.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  void notify(TouchPhase phase);

 private:
  void applyPlacement(Size parentSize);
  void registerListener();
  void unregisterListener();
  void setHighlighted(bool highlighted);
  // The nearest scroll view above this widget; non-owning.
  ScrollView* enclosingScrollView() const;

  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool swallowTouches_ = true;
  bool highlighted_ = false;
  bool pressed_ = false;
  Placement placement_;
  TouchCallback touchCallback_;
  RefPtr<TouchListener> listener_;
};

}  // namespace engine
