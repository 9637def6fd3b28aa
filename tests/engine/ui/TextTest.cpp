/*
 * Draws text widgets offscreen in a real font and counts the pixels found in their colour, to show
 * that text stays inside its widget's box. Copies made by clone() are followed from shared texture
 * to separate ones: pointer equality shows the sharing, and equal pixel counts show that both draw
 * alike.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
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
  // Nine characters on one line must come out wider than high, which a box without measured text
  // would not.
  EXPECT_GT(text->contentSize().width, text->contentSize().height);
  draw();
  const Drawn drawn = drawnAround(text->boundingBox(), kGreen);
  // A minimum of ink is required because a text that drew nothing would also pass the check for
  // pixels outside the box.
  EXPECT_GT(drawn.inked, 100);
  EXPECT_EQ(drawn.outside, 0);
}

// A copy (a list item cloned from its model) shares the source's rendered text, drawn the
// same; a later change of its text renders its own and leaves the source's alone.
TEST_F(TextTest, ACopySharesTheRenderedTextUntilItChanges) {
  RefPtr<Text> text = Text::create("Upgrade", kDejaVuSans, 18);
  ASSERT_TRUE(text);
  text->setTextColor(kGreen);
  text->enableOutline({0, 0, 0, 255}, 2);
  RefPtr<Button> button = Button::create();
  ASSERT_TRUE(button);
  button->setTitleText("Evolve");
  ASSERT_TRUE(button->setTitleFont(kDejaVuSans, 18));
  // The RefPtrs hold the clones; the casts below give plain pointers into them and own nothing.
  const RefPtr<Widget> textCopy = text->clone();
  const RefPtr<Widget> buttonCopy = button->clone();
  auto* copy = dynamic_cast<Text*>(textCopy.get());
  auto* titled = dynamic_cast<Button*>(buttonCopy.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(titled, nullptr);
  ASSERT_NE(copy->label(), nullptr);
  ASSERT_NE(titled->titleLabel(), nullptr);
  EXPECT_EQ(copy->label()->texture(), text->label()->texture());
  EXPECT_EQ(titled->titleLabel()->texture(), button->titleLabel()->texture());
  EXPECT_EQ(copy->contentSize(), text->contentSize());
  // The outline has to be copied with the text, or the copy's next rendering would lose it.
  EXPECT_EQ(copy->label()->outlineWidth(), 2);

  // Both texts sit at the same height, 320 apart, so they do not overlap in the picture.
  text->setPosition(200, 240);
  copy->setPosition(520, 240);
  scene_->addChild(text);
  scene_->addChild(textCopy);
  draw();
  const Drawn source = drawnAround(text->boundingBox(), kGreen);
  const Drawn copied = drawnAround(copy->boundingBox(), kGreen);
  EXPECT_GT(source.inked, 50);
  EXPECT_EQ(copied.inked, source.inked);

  // Taken before the copy changes, so that both labels can be compared with the texture they
  // shared.
  const Texture* shared = text->label()->texture();
  copy->setString("Upgrade!");
  EXPECT_NE(copy->label()->texture(), shared);
  EXPECT_EQ(text->label()->texture(), shared);
  EXPECT_GT(copy->contentSize().width, text->contentSize().width);
}

}  // namespace
}  // namespace engine
