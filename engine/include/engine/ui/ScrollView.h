// ui: ScrollView, a window onto an inner container that the finger drags and the code scrolls,
// horizontally, vertically or both, with the inner position kept within its bounds.
#pragma once

#include "engine/scene/DrawNode.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Widget {
 public:
  // A drag of a touch that began on a widget inside becomes a scroll past this many design
  // units from where it began.
  static constexpr float kDragThreshold = 10;
  // With paging on, how long a released drag takes to settle on its page.
  static constexpr float kPageSettleSeconds = 0.25f;

  // Direction vertical, inner size the view's, scroll bar shown; touch on, anchor (0, 0).
  static RefPtr<ScrollView> create();

  bool init() override;

  void setDirection(ScrollDirection direction);
  ScrollDirection direction() const { return direction_; }

  // Holds the content; its origin is the content's lower-left corner. Non-owning.
  Node* innerContainer() const { return inner_.get(); }
  Node* contentParent() override { return inner_.get(); }
  // Never smaller than the view. The content's top-left corner stays where it is on screen.
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const;
  // Clamped so that the inner container always covers the view.
  void setInnerContainerPosition(Vec2 position);
  Vec2 innerContainerPosition() const;

  // 0 shows the left (top) end of the content, 100 the right (bottom) end; clamped to 0-100.
  void jumpToPercentHorizontal(float percent);
  void jumpToPercentVertical(float percent);
  // Where the view is, in the same terms; 0 when the content is no larger than the view.
  float percentHorizontal() const;
  float percentVertical() const;

  // Scrolls over `seconds`; attenuated motion slows down towards the end. A drag or a jump
  // stops it; 0 seconds jumps.
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  void scrollToLeft(float seconds, bool attenuated);
  void scrollToRight(float seconds, bool attenuated);
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  bool isAutoScrolling() const { return autoScrolling_; }

  void setScrollBarEnabled(bool enabled);
  bool isScrollBarEnabled() const { return scrollBarEnabled_; }

  // Pages are the view's own size, counted from the left (top) end of the content. With paging
  // on, a drag that ends settles on a page with an attenuated scroll: the nearest one, or after a
  // drag of a quarter page or more, the next one in the drag's direction. Code-driven scrolls
  // and jumps stay where they are sent. Off by default.
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool isPagingEnabled() const { return pagingEnabled_; }

  void setContentSize(Size size) override;
  void update(float dt) override;
  // Clips the drawing of everything inside to the view's box.
  void visit(Renderer& renderer, const AffineTransform& parentWorld) override;

  // Called by widgets inside for the touches they claim, so that a drag scrolls the view and
  // takes the touch from them.
  void childTouchBegan(const Touch& touch);
  void childTouchMoved(const Touch& touch, Widget& child);
  void childTouchEnded();

 protected:
  ScrollView() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;
  bool clipsChildren() const override { return true; }

  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;

 private:
  // The lowest inner position on each axis (the highest is 0).
  Vec2 minimumPosition() const;
  void beginDrag(Vec2 worldPoint);
  void dragTo(Vec2 worldPoint);
  void endDrag();
  // Where a drag from dragOrigin_ to the present position settles (see setPagingEnabled).
  Vec2 pageTarget() const;
  void startAutoScroll(Vec2 target, float seconds, bool attenuated);
  void stopAutoScroll();
  void refreshScrollBar();

  ScrollDirection direction_ = ScrollDirection::Vertical;
  RefPtr<Node> inner_;
  RefPtr<DrawNode> scrollBar_;
  bool scrollBarEnabled_ = true;
  bool pagingEnabled_ = false;

  bool dragging_ = false;
  Vec2 dragStart_;
  Vec2 dragLast_;
  Vec2 dragOrigin_;  // the inner position where the drag began

  bool autoScrolling_ = false;
  bool attenuated_ = false;
  Vec2 autoStart_;
  Vec2 autoTarget_;
  float autoDuration_ = 0;
  float autoElapsed_ = 0;
};

}  // namespace engine
