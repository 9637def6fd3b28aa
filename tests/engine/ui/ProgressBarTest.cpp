/*
 * Checks how ProgressBar turns a percentage into a slice of its image, by reading the frame,
 * position and size of its inner sprite. The percentage is clamped and kept even without an image,
 * so percent and image may be set in either order.
 */
#include "engine/ui/ProgressBar.h"

#include <gtest/gtest.h>

#include "UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

class ProgressBarTest : public UiTest {};

TEST_F(ProgressBarTest, ShowsTheClampedShareOfItsImageFromEitherSide) {
  // bar.png is 100 x 10; the bar is drawn twice as large.
  RefPtr<ProgressBar> bar = ProgressBar::create("UI/Test/bar.png");
  ASSERT_TRUE(bar);
  bar->setContentSize({200, 20});
  // At 25 % from the right the slice starts at texel 75. Drawn at twice the size it is 50 wide, so
  // it begins at 200 - 50 = 150.
  const struct {
    float percent;
    BarDirection direction;
    float shown;
    Rect texels;
    Vec2 at;
  } cases[] = {
      {25, BarDirection::LeftToRight, 25, {0, 0, 25, 10}, {0, 0}},
      {25, BarDirection::RightToLeft, 25, {75, 0, 25, 10}, {150, 0}},
      {150, BarDirection::LeftToRight, 100, {0, 0, 100, 10}, {0, 0}},
      {100, BarDirection::RightToLeft, 100, {0, 0, 100, 10}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);
    EXPECT_EQ(bar->percent(), c.shown);
    ASSERT_NE(bar->barSprite()->spriteFrame(), nullptr);
    EXPECT_EQ(bar->barSprite()->spriteFrame()->rect(), c.texels);
    EXPECT_EQ(bar->barSprite()->position(), c.at);
    EXPECT_EQ(bar->barSprite()->contentSize(), Size(2 * c.texels.size.width, 20));
  }
  bar->setPercent(-5);
  EXPECT_EQ(bar->percent(), 0);
  // At 0 % the sprite has no frame at all, instead of one with zero width.
  EXPECT_EQ(bar->barSprite()->spriteFrame(), nullptr);
}

TEST_F(ProgressBarTest, WithoutItsImageKeepsItsPercent) {
  RefPtr<ProgressBar> bar = ProgressBar::create();
  EXPECT_FALSE(bar->loadTexture("UI/Test/none.png"));
  bar->setPercent(40);
  EXPECT_EQ(bar->percent(), 40);
  EXPECT_EQ(bar->barSprite()->spriteFrame(), nullptr);
  EXPECT_TRUE(bar->loadTexture("UI/Test/bar.png"));
  // The percentage set before the image arrived is applied on loading: 40 of 100 texels.
  EXPECT_EQ(bar->barSprite()->spriteFrame()->rect(), Rect(0, 0, 40, 10));
}

}  // namespace
}  // namespace engine
