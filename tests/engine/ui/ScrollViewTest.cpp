#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "support/OffscreenTest.h"

namespace engine {
namespace {

using testing::UiTest;
using Phases = std::vector<TouchPhase>;

class ScrollViewTest : public UiTest {
 protected:
  // A 300 x 100 view at (0, 200) onto a 900 x 100 content, in the scene.
  RefPtr<ScrollView> addHorizontal() {
    RefPtr<ScrollView> view = ScrollView::create();
    view->setDirection(ScrollDirection::Horizontal);
    view->setContentSize({300, 100});
    view->setInnerContainerSize({900, 100});
    view->setPosition(0, 200);
    scene_->addChild(view);
    return view;
  }
};

TEST_F(ScrollViewTest, JumpsToAPercentOfTheScrollableRange) {
  RefPtr<ScrollView> view = addHorizontal();
  const struct {
    float percent, x, reported;
  } horizontal[] = {{0, 0, 0}, {50, -300, 50}, {100, -600, 100}, {150, -600, 100}, {-5, 0, 0}};
  for (const auto& c : horizontal) {
    view->jumpToPercentHorizontal(c.percent);
    EXPECT_EQ(view->innerContainerPosition(), Vec2(c.x, 0)) << c.percent;
    EXPECT_FLOAT_EQ(view->percentHorizontal(), c.reported) << c.percent;
  }

  // Vertically 0 % shows the top of the content, which is where a new view starts.
  RefPtr<ScrollView> column = ScrollView::create();
  column->setContentSize({100, 300});
  column->setInnerContainerSize({100, 900});
  EXPECT_EQ(column->innerContainerPosition(), Vec2(0, -600));
  column->jumpToPercentVertical(100);
  EXPECT_EQ(column->innerContainerPosition(), Vec2(0, 0));
  column->jumpToPercentVertical(25);
  EXPECT_EQ(column->innerContainerPosition(), Vec2(0, -450));
  EXPECT_FLOAT_EQ(column->percentVertical(), 25);
}

TEST_F(ScrollViewTest, ScrollsToAnEndOverTimeSlowingDown) {
  RefPtr<ScrollView> view = addHorizontal();
  view->scrollToRight(0.5f, true);
  EXPECT_TRUE(view->isAutoScrolling());
  step(15);
  // Half the time gone, more than half the way done.
  const float halfway = view->innerContainerPosition().x;
  EXPECT_LT(halfway, -300);
  EXPECT_GT(halfway, -600);
  step(16);
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-600, 0));
  EXPECT_FALSE(view->isAutoScrolling());

  view->scrollToLeft(0, false);
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, FollowsTheFingerWithinItsBounds) {
  RefPtr<ScrollView> view = addHorizontal();
  press({250, 250});
  moveTo({150, 280});
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-100, 0));
  moveTo({600, 280});
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
  release();

  press({10, 250});
  moveTo({-2000, 250});
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-600, 0));
  release();
}

TEST_F(ScrollViewTest, WithPagingAReleasedDragSettlesOnAPage) {
  RefPtr<ScrollView> view = addHorizontal();
  view->setPagingEnabled(true);
  const int settle = static_cast<int>(ScrollView::kPageSettleSeconds * 60) + 2;
  // From page 0: (finger from, finger to, where the drag settles).
  const struct {
    float from, to, settled;
  } drags[] = {
      {250, 200, 0},      // a sixth of a page: back
      {250, 160, -300},   // beyond a quarter: on to the next page
      {250, 10, -300},    // most of a page: the next page
      {280, -100, -600},  // beyond a page and a quarter: two pages on
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.to);
    view->jumpToPercentHorizontal(0);
    press({d.from, 250});
    moveTo({d.to, 250});
    release();
    EXPECT_TRUE(view->isAutoScrolling());
    step(settle);
    EXPECT_EQ(view->innerContainerPosition(), Vec2(d.settled, 0));
  }
  // Backwards from the last page, and a tap that leaves a code-placed view alone.
  press({100, 250});
  moveTo({180, 250});
  release();
  step(settle);
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-300, 0));
  view->jumpToPercentHorizontal(25);
  press({100, 250});
  release();
  step(settle);
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-150, 0));

  // Without paging a drag stays where the finger left it.
  view->setPagingEnabled(false);
  press({250, 250});
  moveTo({160, 250});
  release();
  EXPECT_FALSE(view->isAutoScrolling());
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-240, 0));
}

TEST_F(ScrollViewTest, ADragFromAButtonCancelsItsPressAndScrolls) {
  RefPtr<ScrollView> view = addHorizontal();
  RefPtr<Button> button = Button::create("UI/Test/btn.png");
  button->setPosition(150, 50);
  view->innerContainer()->addChild(button);
  Phases heard;
  button->setTouchCallback(recorder(heard));

  press({150, 250});
  moveTo({145, 250});
  EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Moved}));
  moveTo({130, 250});
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-20, 0));
  moveTo({100, 250});
  release();
  EXPECT_EQ(view->innerContainerPosition(), Vec2(-50, 0));
  EXPECT_EQ(heard.size(), 3u);

  // A short wobble is still a tap.
  heard.clear();
  press({105, 250});
  moveTo({110, 252});
  release();
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(ScrollViewTest, AButtonScrolledOutOfTheViewTakesNoTouch) {
  RefPtr<ScrollView> view = addHorizontal();
  RefPtr<Button> button = Button::create("UI/Test/btn.png");
  button->setPosition(400, 50);
  view->innerContainer()->addChild(button);
  Phases heard;
  button->setTouchCallback(recorder(heard));
  tap({400, 250});
  EXPECT_TRUE(heard.empty());
  view->jumpToPercentHorizontal(50);
  tap({100, 250});
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Ended}));
}

class ScrollViewDrawTest : public testing::OffscreenTest {
 protected:
  // A view without a scroll bar.
  static RefPtr<ScrollView> makeView(ScrollDirection direction, Size view, Size inner) {
    RefPtr<ScrollView> made = ScrollView::create();
    made->setDirection(direction);
    made->setScrollBarEnabled(false);
    made->setContentSize(view);
    made->setInnerContainerSize(inner);
    return made;
  }
  // Content of one colour over the whole inner container and `overhang` past its top and bottom.
  static void fill(ScrollView& view, Color4B color, float overhang) {
    const Size inner = view.innerContainerSize();
    RefPtr<LayerColor> content =
        LayerColor::create(color, {inner.width, inner.height + 2 * overhang});
    content->setPosition(0, -overhang);
    view.innerContainer()->addChild(content);
  }
};

TEST_F(ScrollViewDrawTest, DrawsNothingOutsideItsBoxWhereverItIsScrolled) {
  RefPtr<ScrollView> view = makeView(ScrollDirection::Horizontal, {300, 100}, {900, 100});
  fill(*view, testing::kRed, 50);
  view->setPosition(100, 200);
  scene_->addChild(view);
  for (const float percent : {0.0f, 50.0f, 100.0f}) {
    SCOPED_TRACE(percent);
    view->jumpToPercentHorizontal(percent);
    draw();
    const Drawn drawn = drawnAround(view->boundingBox());
    EXPECT_EQ(drawn.inside, 300 * 100);
    EXPECT_EQ(drawn.outside, 0);
  }
}

// The bar runs along the bottom edge of a horizontal view, over its first third at 0 %.
TEST_F(ScrollViewDrawTest, ShowsItsScrollBarOnlyWhenSwitchedOn) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    RefPtr<ScrollView> view = makeView(ScrollDirection::Horizontal, {300, 100}, {900, 100});
    fill(*view, testing::kRed, 0);
    view->setPosition(100, 200);
    view->setScrollBarEnabled(shown);
    scene_->addChild(view);
    draw();
    EXPECT_EQ(static_cast<bool>(testing::near(at({150, 202}), testing::kRed)), !shown);
    EXPECT_TRUE(testing::near(at({350, 202}), testing::kRed));
    EXPECT_TRUE(testing::near(at({150, 250}), testing::kRed));
    view->removeFromParent();
  }
}

// A view inside another's content shows only where both boxes overlap.
TEST_F(ScrollViewDrawTest, NestedViewsShowTheOverlapOfTheirBoxes) {
  RefPtr<ScrollView> outer = makeView(ScrollDirection::Vertical, {300, 200}, {300, 600});
  outer->setPosition(100, 100);
  // At (300, 150)-(500, 250) on screen: half of it lies right of the outer view.
  RefPtr<ScrollView> nested = makeView(ScrollDirection::Horizontal, {200, 100}, {600, 100});
  fill(*nested, testing::kBlue, 80);
  nested->setPosition(200, 450);
  outer->innerContainer()->addChild(nested);
  scene_->addChild(outer);
  draw();
  EXPECT_TRUE(testing::near(at({350, 200}), testing::kBlue));
  EXPECT_TRUE(testing::near(at({450, 200}), testing::kBlack));
  const Drawn drawn = drawnAround({300, 150, 100, 100});
  EXPECT_EQ(drawn.inside, 100 * 100);
  EXPECT_EQ(drawn.outside, 0);
}

}  // namespace
}  // namespace engine
