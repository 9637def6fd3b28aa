/*
 * Checks when a label makes a new texture and which fonts it refuses, by comparing texture
 * pointers, sizes and the results of create() and setFont().
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Label, RendersAgainOnlyWhenTextFontOrOutlineChange) {
  RefPtr<Label> label = Label::create("12", kFont, 20);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
  const Texture* first = label->texture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(label->contentSize(), first->size());
  // Setting the values it already has must not render again; the unchanged pointer below is the
  // proof.
  label->setString("12");
  label->setFont(kFont, 20);
  label->disableOutline();
  EXPECT_EQ(label->texture(), first);

  const Size plain = label->contentSize();
  label->enableOutline({0, 0, 0, 255}, 3);
  EXPECT_NE(label->texture(), first);
  // An outline of 3 adds 3 on either side, so both width and height grow by 6.
  EXPECT_EQ(label->contentSize(), Size(plain.width + 6, plain.height + 6));
  label->setString("1234");
  EXPECT_GT(label->contentSize().width, plain.width + 6);
  label->setString("");
  EXPECT_EQ(label->texture(), nullptr);
  EXPECT_EQ(label->contentSize(), Size());
}

TEST(Label, RefusesWhatIsNotAFont) {
  EXPECT_EQ(Label::create("x", "/nonexistent.ttf", 20), nullptr);
  EXPECT_EQ(Label::create("x", VARNOK_TEST_FIXTURES "/atlas/good.xml", 20), nullptr);
  EXPECT_EQ(Label::create("x", kFont, 0), nullptr);
  RefPtr<Label> label = Label::create("x", kFont, 20);
  ASSERT_TRUE(label);
  // A refused font leaves the earlier one in place.
  EXPECT_FALSE(label->setFont("/nonexistent.ttf", 20));
  EXPECT_EQ(label->fontFile(), kFont);
}

}  // namespace
}  // namespace engine
