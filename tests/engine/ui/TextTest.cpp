/*
 * Draws a green string offscreen and checks that its pixels appear and stay within the bounding
 * box of the widget.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "support/OffscreenTest.h"

namespace engine {
namespace {

using testing::kDejaVuSans;
using testing::kGreen;

class TextTest : public testing::OffscreenTest {};

TEST_F(TextTest, DrawsItsStringInsideItsBoxInARealFont) {
  RefPtr<Text> text = Text::create("Coins 120", kDejaVuSans, 28);
  ASSERT_TRUE(text);
  ASSERT_NE(text->label(), nullptr);
  text->setTextColor(kGreen);
  text->setPosition(360, 240);
  scene_->addChild(text);
  EXPECT_GT(text->contentSize().width, text->contentSize().height);
  draw();
  const Drawn drawn = drawnAround(text->boundingBox(), kGreen);
  // A lower bound rather than an exact count, since the number of inked pixels depends on how the
  // glyphs are rasterised.
  EXPECT_GT(drawn.inked, 100);
  EXPECT_EQ(drawn.outside, 0);
}

}  // namespace
}  // namespace engine
