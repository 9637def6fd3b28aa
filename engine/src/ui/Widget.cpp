/*
 * Gives scene nodes touch handling, placement relative to the parent, and cloning. While a widget
 * is running and touch is enabled, a listener feeds it touches; a press is kept in pressed_,
 * reported through notify and shared with the nearest enclosing scroll view, which may take it
 * over. Layout runs from parent to child, because percentages and margins need the parent's final
 * size. Cloning builds a blank widget, copies its fields, then its widget children, and lays out
 * the result.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/ScrollView.h"

namespace engine {

RefPtr<Widget> Widget::create() {
  return initOrNull(new Widget);
}

// Interface trees fade and tint as a whole: a window's opacity reaches every image in it.
bool Widget::init() {
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  return true;
}

void Widget::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  onEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  // Outside a running scene only the flag changes; onEnter registers the listener later.
  if (!isRunning()) return;
  if (enabled) {
    registerListener();
  } else {
    unregisterListener();
  }
}

void Widget::setSwallowTouches(bool swallow) {
  swallowTouches_ = swallow;
  if (listener_) listener_->swallowTouches = swallow;
}

bool Widget::hitTest(Vec2 worldPoint) const {
  if (!Rect({}, contentSize()).contains(convertToNodeSpace(worldPoint))) return false;
  for (const Node* node = this; node; node = node->parent()) {
    if (!node->isVisible()) return false;
    const auto* widget = dynamic_cast<const Widget*>(node);
    // A part scrolled out of a clipping ancestor cannot be seen, so it must not be hit even though
    // the point lies in the widget's own box.
    if (node != this && widget && widget->clipsChildren() &&
        !Rect({}, widget->contentSize()).contains(widget->convertToNodeSpace(worldPoint))) {
      return false;
    }
  }
  return true;
}

void Widget::applyLayout(Size size) {
  setContentSize(size);
  layoutChildren();
}

void Widget::layoutChildren() {
  // The children may sit in an inner node, as in a scroll view, and are then measured against that
  // node's size.
  Node* content = contentParent();
  const Size size = content->contentSize();
  for (const auto& child : content->children()) {
    auto* widget = dynamic_cast<Widget*>(child.get());
    if (!widget) continue;
    widget->applyPlacement(size);
    widget->layoutChildren();
  }
}

void Widget::applyPlacement(Size parent) {
  const Placement& p = placement_;
  Size size = contentSize();
  if (p.widthPercent) size.width = parent.width * *p.widthPercent / 100;
  if (p.heightPercent) size.height = parent.height * *p.heightPercent / 100;
  // The margins hold the scaled box, so a stretched size is found before the scale is undone.
  if (p.left && p.right && scaleX() != 0) {
    // Two opposite margins override a percentage size. With a parent 400 wide, margins 20 and 30
    // and scale 0.5, the width is 350 / 0.5 = 700, which covers 350 on screen.
    size.width = (parent.width - *p.left - *p.right) / scaleX();
  }
  if (p.bottom && p.top && scaleY() != 0) {
    size.height = (parent.height - *p.bottom - *p.top) / scaleY();
  }
  // Skipped when nothing changed, as setting the size makes some subclasses rebuild their content.
  if (size != contentSize()) setContentSize(size);

  const float boxWidth = size.width * scaleX();
  const float boxHeight = size.height * scaleY();
  Vec2 position = this->position();
  if (p.xPercent) position.x = parent.width * *p.xPercent / 100;
  if (p.yPercent) position.y = parent.height * *p.yPercent / 100;
  if (p.left) {
    // A margin overrides a percentage position, and left wins over right. Continuing the example,
    // anchor 0.5 gives x = 20 + 175 = 195.
    position.x = *p.left + anchorPoint().x * boxWidth;
  } else if (p.right) {
    // A box 100 wide with anchor 0.5 and a right margin of 10 in a parent 400 wide gets x = 340,
    // so its right edge is at 390.
    position.x = parent.width - *p.right - (1 - anchorPoint().x) * boxWidth;
  }
  if (p.bottom) {
    position.y = *p.bottom + anchorPoint().y * boxHeight;
  } else if (p.top) {
    position.y = parent.height - *p.top - (1 - anchorPoint().y) * boxHeight;
  }
  setPosition(position);
}

RefPtr<Widget> Widget::clone() const {
  RefPtr<Widget> copy = createBlank();
  if (!copy) return nullptr;
  copy->copyFrom(*this);
  for (const auto& child : contentParent()->children()) {
    const auto* widget = dynamic_cast<const Widget*>(child.get());
    // Sprites, labels and other plain nodes are not copied here; the widget that owns them
    // rebuilds them in its init or copyFrom.
    if (!widget) continue;
    RefPtr<Widget> childCopy = widget->clone();
    // One child that cannot be cloned fails the whole clone, so no partial tree is returned.
    if (!childCopy) return nullptr;
    copy->contentParent()->addChild(childCopy, widget->localZOrder());
  }
  // Comes last, when the children and their placements are all there.
  copy->layoutChildren();
  return copy;
}

void Widget::copyFrom(const Widget& other) {
  setName(other.name());
  setTag(other.tag());
  setLocalZOrder(other.localZOrder());
  setAnchorPoint(other.anchorPoint());
  setContentSize(other.contentSize());
  setPosition(other.position());
  setScaleX(other.scaleX());
  setScaleY(other.scaleY());
  setRotation(other.rotation());
  setVisible(other.isVisible());
  setOpacity(other.opacity());
  setColor(other.color());
  setCascadeOpacityEnabled(other.isCascadeOpacityEnabled());
  setCascadeColorEnabled(other.isCascadeColorEnabled());
  setEnabled(other.enabled_);
  // The copy is not in a scene yet, so this sets the flag without registering a listener. The
  // touch callback is not copied.
  setTouchEnabled(other.touchEnabled_);
  setSwallowTouches(other.swallowTouches_);
  placement_ = other.placement_;
}

void Widget::cancelPress() {
  if (!pressed_) return;
  // Cleared before the callback, so that a nested cancel finds nothing to do and Cancelled is sent
  // once.
  pressed_ = false;
  setHighlighted(false);
  notify(TouchPhase::Cancelled);
}

void Widget::onEnter() {
  Node::onEnter();
  if (touchEnabled_) registerListener();
}

void Widget::onExit() {
  unregisterListener();
  Node::onExit();
}

// The listener's callbacks hold the widget while they run: a callback may drop the last other
// reference (a list emptied from its own item's handler).
void Widget::registerListener() {
  // Both onEnter and setTouchEnabled come here; a second listener would deliver each touch twice.
  if (listener_) return;
  listener_ = TouchListener::create();
  listener_->swallowTouches = swallowTouches_;
  listener_->onBegan = [this](const Touch& touch) {
    const RefPtr<Widget> keep(*this);
    return onTouchBegan(touch);
  };
  listener_->onMoved = [this](const Touch& touch) {
    const RefPtr<Widget> keep(*this);
    onTouchMoved(touch);
  };
  listener_->onEnded = [this](const Touch& touch) {
    const RefPtr<Widget> keep(*this);
    onTouchEnded(touch);
  };
  listener_->onCancelled = [this](const Touch& touch) {
    const RefPtr<Widget> keep(*this);
    onTouchCancelled(touch);
  };
  Core::instance().events().addListener(listener_, this);
}

void Widget::unregisterListener() {
  if (!listener_) return;
  Core::instance().events().removeListener(listener_.get());
  listener_.reset();
  // The touch in progress will not be heard again: nothing stays pressed.
  pressed_ = false;
  setHighlighted(false);
}

bool Widget::onTouchBegan(const Touch& touch) {
  if (!enabled_ || !hitTest(touch.location)) return false;
  pressed_ = true;
  // The scroll view hears of the touch from its start, as it needs that point to measure the drag
  // threshold.
  if (ScrollView* scroll = enclosingScrollView()) scroll->childTouchBegan(touch);
  setHighlighted(true);
  notify(TouchPhase::Began);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  // Must come first: the scroll view may turn this touch into a drag and cancel the press, and
  // then the check below stops a Moved after the Cancelled.
  if (ScrollView* scroll = enclosingScrollView()) scroll->childTouchMoved(touch, *this);
  if (!pressed_) return;
  setHighlighted(hitTest(touch.location));
  notify(TouchPhase::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
  // Told even when the press is already cancelled, because its drag still has to end.
  if (ScrollView* scroll = enclosingScrollView()) scroll->childTouchEnded();
  if (!pressed_) return;
  pressed_ = false;
  const bool inside = hitTest(touch.location);
  setHighlighted(false);
  // Lifting the finger outside the widget counts as a cancel, not a tap.
  notify(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Widget::onTouchCancelled(const Touch& /*touch*/) {
  if (ScrollView* scroll = enclosingScrollView()) scroll->childTouchEnded();
  cancelPress();
}

// A copy of the callback runs, so that a handler may replace it (or drop the widget) safely.
void Widget::notify(TouchPhase phase) {
  if (!touchCallback_) return;
  TouchCallback callback = touchCallback_;
  callback(*this, phase);
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onHighlightChanged();
}

ScrollView* Widget::enclosingScrollView() const {
  // Starts at the parent, so a scroll view does not find itself but one that it is nested in.
  for (Node* node = parent(); node; node = node->parent()) {
    if (auto* scroll = dynamic_cast<ScrollView*>(node)) return scroll;
  }
  return nullptr;
}

}  // namespace engine
