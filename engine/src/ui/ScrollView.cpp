/*
 * Shows a clipped window onto a larger inner node and moves that node by touch, by percentage or
 * over time. Drags, jumps and timed scrolls all end in setInnerContainerPosition, which clamps the
 * position and redraws the scroll bars. Touches reach the drag code either directly or through the
 * child touch calls of a widget inside. Releasing a drag with paging enabled starts a timed scroll
 * to a page. The inner node and the bar are made in init, and the methods that move or measure the
 * content need them.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawNode.h"
#include "engine/scene/Renderer.h"

namespace engine {
namespace {

// The bar is a sibling of the inner node, and this high order draws it over the content.
constexpr int kScrollBarZ = 1 << 20;
constexpr float kScrollBarWidth = 4;
constexpr Color4F kScrollBarColor{1, 1, 1, 0.5f};
// A drag this far (in pages) moves on to the next page rather than back to the nearest one.
constexpr float kPageTurn = 0.25f;

// The page a drag settles on, from the fractional page it is at and the pages it went forwards
// (negative: backwards); within 0 and `last`.
float settledPage(float at, float moved, float last) {
  // At page 1.3 after moving 0.3 forwards the result is 2, although rounding alone would give 1;
  // after moving only 0.1 it is 1.
  float page = std::round(at);
  if (moved >= kPageTurn) page = std::ceil(at);
  if (moved <= -kPageTurn) page = std::floor(at);
  return std::clamp(page, 0.0f, last);
}

float clampPercent(float percent) {
  return std::clamp(percent, 0.0f, 100.0f);
}

}  // namespace

RefPtr<ScrollView> ScrollView::create() {
  return initOrNull(new ScrollView);
}

bool ScrollView::init() {
  if (!Widget::init()) return false;
  inner_ = Node::create();
  scrollBar_ = DrawNode::create();
  if (!inner_ || !scrollBar_) return false;
  // The inner node is a plain node between the view and its content, so it has to pass opacity and
  // colour on for a fade of the view to reach the children.
  inner_->setCascadeOpacityEnabled(true);
  inner_->setCascadeColorEnabled(true);
  addChild(inner_);
  addChild(scrollBar_, kScrollBarZ);
  setTouchEnabled(true);
  return true;
}

void ScrollView::setDirection(ScrollDirection direction) {
  direction_ = direction;
  refreshScrollBar();
}

Size ScrollView::innerContainerSize() const {
  return inner_->contentSize();
}

Vec2 ScrollView::innerContainerPosition() const {
  return inner_->position();
}

// The gap between the view's top and the content's top is what a resize keeps.
void ScrollView::setInnerContainerSize(Size size) {
  const Size view = contentSize();
  // With a view 100 high and content 300 high at y = -200 the gap is 0; growing the content to 500
  // moves it to y = -400, so the top stays in sight.
  const float topGap = view.height - (inner_->position().y + inner_->contentSize().height);
  // The content is never smaller than the view, so there is no empty area beyond it to scroll to.
  inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
  setInnerContainerPosition(
      {inner_->position().x, view.height - topGap - inner_->contentSize().height});
}

void ScrollView::setContentSize(Size size) {
  // A size may be set before init has made the inner node; then there is no content to keep in
  // place.
  if (!inner_) {
    Widget::setContentSize(size);
    return;
  }
  // Measured before the view changes size, as the old gap could not be worked out afterwards.
  const float topGap = contentSize().height - (inner_->position().y + inner_->contentSize().height);
  Widget::setContentSize(size);
  inner_->setContentSize({std::max(inner_->contentSize().width, size.width),
                          std::max(inner_->contentSize().height, size.height)});
  setInnerContainerPosition(
      {inner_->position().x, size.height - topGap - inner_->contentSize().height});
}

Vec2 ScrollView::minimumPosition() const {
  const Size view = contentSize();
  const Size inner = inner_->contentSize();
  // The lowest position allowed; the highest is 0. A view 100 high over content 300 high gives
  // -200, which shows the top, while 0 shows the bottom. Capping at 0 keeps the bounds in order
  // for the clamp.
  return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
  const Vec2 low = minimumPosition();
  inner_->setPosition(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
  refreshScrollBar();
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  // A timed scroll still running would overwrite the jump on its next update.
  stopAutoScroll();
  setInnerContainerPosition(
      {minimumPosition().x * clampPercent(percent) / 100, inner_->position().y});
}

void ScrollView::jumpToPercentVertical(float percent) {
  stopAutoScroll();
  // Vertical percentages count from the top, which is the lowest y: with a minimum of -200, 25
  // percent gives -150. Horizontally 0 percent is simply x = 0.
  setInnerContainerPosition(
      {inner_->position().x, minimumPosition().y * (1 - clampPercent(percent) / 100)});
}

float ScrollView::percentHorizontal() const {
  const float low = minimumPosition().x;
  // Content that fits has a minimum of 0; reporting 0 then avoids dividing by it.
  return low < 0 ? inner_->position().x / low * 100 : 0;
}

float ScrollView::percentVertical() const {
  const float low = minimumPosition().y;
  return low < 0 ? (1 - inner_->position().y / low) * 100 : 0;
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  // The target is fixed at the start; if the content is resized on the way, each step is still
  // clamped to the new range.
  startAutoScroll({minimumPosition().x * clampPercent(percent) / 100, inner_->position().y},
                  seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  startAutoScroll({inner_->position().x, minimumPosition().y * (1 - clampPercent(percent) / 100)},
                  seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
  scrollToPercentHorizontal(0, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
  scrollToPercentHorizontal(100, seconds, attenuated);
}
void ScrollView::scrollToTop(float seconds, bool attenuated) {
  scrollToPercentVertical(0, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  scrollToPercentVertical(100, seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
  // No duration means a jump, which also keeps update from dividing by zero.
  if (seconds <= 0) {
    stopAutoScroll();
    setInnerContainerPosition(target);
    return;
  }
  autoScrolling_ = true;
  attenuated_ = attenuated;
  autoStart_ = inner_->position();
  autoTarget_ = target;
  autoDuration_ = seconds;
  autoElapsed_ = 0;
  scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
  if (!autoScrolling_) return;
  autoScrolling_ = false;
  unscheduleUpdate();
}

void ScrollView::update(float dt) {
  if (!autoScrolling_) return;
  autoElapsed_ += dt;
  // Capped at 1 so that a long frame ends on the target and not past it. Halfway through, the
  // eased share is already 0.875.
  const float t = std::min(1.0f, autoElapsed_ / autoDuration_);
  // A cubic ease-out: full speed at the start, none at the end.
  const float eased = attenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
  setInnerContainerPosition(autoStart_ + (autoTarget_ - autoStart_) * eased);
  if (t >= 1) stopAutoScroll();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentWorld) {
  if (!isVisible()) return;
  // The clip is the view's own box in world space. It must be popped after the children are drawn,
  // so the return for an invisible view comes before the push.
  renderer.pushClip({{0, 0}, contentSize()}, parentWorld.after(nodeToParentTransform()));
  Widget::visit(renderer, parentWorld);
  renderer.popClip();
}

void ScrollView::setScrollBarEnabled(bool enabled) {
  scrollBarEnabled_ = enabled;
  refreshScrollBar();
}

// One thin bar along each axis that scrolls, as long as its share of the content is on screen.
void ScrollView::refreshScrollBar() {
  if (!scrollBar_ || !inner_) return;
  // Cleared before the checks, so that disabling the bar or fitting the content removes what was
  // drawn earlier.
  scrollBar_->clear();
  const Size view = contentSize();
  const Size inner = inner_->contentSize();
  if (!scrollBarEnabled_) return;
  if (direction_ != ScrollDirection::Vertical && inner.width > view.width) {
    // A view 100 wide over content 400 wide gives a bar 25 long; at 50 percent it starts at 37.5.
    const float length = view.width * view.width / inner.width;
    const float start = (view.width - length) * percentHorizontal() / 100;
    scrollBar_->drawSolidRect({start, 0}, {start + length, kScrollBarWidth}, kScrollBarColor);
  }
  if (direction_ != ScrollDirection::Horizontal && inner.height > view.height) {
    const float length = view.height * view.height / inner.height;
    // Measured down from the upper edge, since 0 percent is the top of the content.
    const float top = view.height - (view.height - length) * percentVertical() / 100;
    scrollBar_->drawSolidRect({view.width - kScrollBarWidth, top - length}, {view.width, top},
                              kScrollBarColor);
  }
}

void ScrollView::beginDrag(Vec2 worldPoint) {
  stopAutoScroll();
  dragging_ = false;
  dragStart_ = worldPoint;
  dragLast_ = worldPoint;
  // Kept for the release: endDrag compares against it to tell a drag from a tap, and pageTarget to
  // see how far the content went.
  dragOrigin_ = inner_->position();
}

void ScrollView::endDrag() {
  // A tap moves nothing and leaves a view where the code put it.
  const bool moved = dragging_ && inner_->position() != dragOrigin_;
  dragging_ = false;
  if (moved && pagingEnabled_) startAutoScroll(pageTarget(), kPageSettleSeconds, true);
}

// Horizontally page k starts at x = -k * width; vertically the top end is at the lowest y and
// page k at lowest + k * height.
Vec2 ScrollView::pageTarget() const {
  const Size view = contentSize();
  const Vec2 low = minimumPosition();
  const Vec2 now = inner_->position();
  Vec2 target = now;
  if (direction_ != ScrollDirection::Vertical && view.width > 0) {
    // In a view 100 wide, dragging from 0 to -30 is 0.3 of a page forwards and settles on page 1,
    // x = -100. With content 250 wide the last page is 2, and the limit below stops it at -150
    // instead of -200.
    const float page = settledPage(-now.x / view.width, (dragOrigin_.x - now.x) / view.width,
                                   std::ceil(-low.x / view.width));
    target.x = std::max(low.x, -page * view.width);
  }
  if (direction_ != ScrollDirection::Horizontal && view.height > 0) {
    const float page =
        settledPage((now.y - low.y) / view.height, (now.y - dragOrigin_.y) / view.height,
                    std::ceil(-low.y / view.height));
    target.y = std::min(0.0f, low.y + page * view.height);
  }
  return target;
}

void ScrollView::dragTo(Vec2 worldPoint) {
  // Both points go through the view's current transform, so the content follows the finger in a
  // scaled or rotated view too.
  Vec2 delta = convertToNodeSpace(worldPoint) - convertToNodeSpace(dragLast_);
  dragLast_ = worldPoint;
  if (direction_ == ScrollDirection::Horizontal) delta.y = 0;
  if (direction_ == ScrollDirection::Vertical) delta.x = 0;
  setInnerContainerPosition(inner_->position() + delta);
}

void ScrollView::childTouchBegan(const Touch& touch) {
  beginDrag(touch.location);
}

void ScrollView::childTouchMoved(const Touch& touch, Widget& child) {
  if (!dragging_) {
    // Until the finger has gone far enough the touch still belongs to the child. The last point is
    // not advanced meanwhile, so the first drag step catches up with the whole distance.
    if (touch.location.distance(dragStart_) <= kDragThreshold) return;
    dragging_ = true;
    // Ends the child's press, so that lifting the finger after a scroll does not count as a tap.
    child.cancelPress();
  }
  dragTo(touch.location);
}

void ScrollView::childTouchEnded() {
  endDrag();
}

bool ScrollView::onTouchBegan(const Touch& touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  beginDrag(touch.location);
  // Set after beginDrag, which clears it. No child is waiting for a tap here, so the drag starts
  // without a threshold.
  dragging_ = true;
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
  if (dragging_) dragTo(touch.location);
  Widget::onTouchMoved(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
  // Done before the touch callback runs, so a scroll started by the callback replaces the page
  // settling.
  endDrag();
  Widget::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  endDrag();
  Widget::onTouchCancelled(touch);
}

void ScrollView::copyFrom(const Widget& other) {
  Widget::copyFrom(other);
  const auto& source = static_cast<const ScrollView&>(other);
  direction_ = source.direction_;
  scrollBarEnabled_ = source.scrollBarEnabled_;
  pagingEnabled_ = source.pagingEnabled_;
  // The view's size is already copied, and the inner size comes next, because the position is
  // clamped against both.
  inner_->setContentSize(source.inner_->contentSize());
  setInnerContainerPosition(source.inner_->position());
}

}  // namespace engine
