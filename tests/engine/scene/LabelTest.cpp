/*
 * Covers how a text label relates its string, font and outline to the texture it renders. Setters
 * are called first, then the texture pointer and the content size are compared, so a changed
 * pointer means a new rendering and an equal one means the old was kept. A font that cannot be
 * used must leave no label, or leave an existing one as it was.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// An absolute system path: without this font installed create() gives null and the ASSERT_TRUE
// checks on the labels fail.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Label, RendersAgainOnlyWhenTextFontOrOutlineChange) {
  RefPtr<Label> label = Label::create("12", kFont, 20);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
  const Texture* first = label->texture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(label->contentSize(), first->size());
  // Setting the values the label already has must not cost a new rendering, so the pointer has to
  // stay the same.
  label->setString("12");
  label->setFont(kFont, 20);
  label->disableOutline();
  EXPECT_EQ(label->texture(), first);

  const Size plain = label->contentSize();
  label->enableOutline({0, 0, 0, 255}, 3);
  EXPECT_NE(label->texture(), first);
  // The outline of 3 is added on both sides: 3 + 3 = 6 in width and in height.
  EXPECT_EQ(label->contentSize(), Size(plain.width + 6, plain.height + 6));
  label->setString("1234");
  EXPECT_GT(label->contentSize().width, plain.width + 6);
  label->setString("");
  EXPECT_EQ(label->texture(), nullptr);
  EXPECT_EQ(label->contentSize(), Size());
}

// A line is measured without being drawn; the texture drawn later is exactly that size, for
// digits, clock texts, words, accents and spaces, with and without an outline.
TEST(Label, TheMeasuredSizeIsTheRenderedOne) {
  Core::reset();  // no renderer: lines are measured first
  for (const float size : {12.0f, 20.0f, 31.0f}) {
    for (const int outline : {0, 1, 3}) {
      RefPtr<Label> label = Label::create("", kFont, size);
      ASSERT_TRUE(label);
      label->enableOutline({0, 0, 0, 255}, outline);
      for (const char* text : {"0", "1", "250", "1721", "00:41", "12:59", "x3", "Wave 2/5", " lead",
                               "trail ", "Déjà vu", "W", "iiii", "gjpqy"}) {
        label->setString(text);
        // The size is read before texture() is called, so it comes from measuring; reading it
        // after the texture would no longer test that.
        const Size measured = label->contentSize();
        ASSERT_NE(label->texture(), nullptr) << text;
        EXPECT_EQ(label->texture()->size(), measured)
            << "'" << text << "' at " << size << " outline " << outline;
        EXPECT_EQ(label->contentSize(), measured);
      }
    }
  }
  RefPtr<Label> lines = Label::create("two\nlines", kFont, 20);
  ASSERT_TRUE(lines && lines->texture());
  EXPECT_EQ(lines->contentSize(), lines->texture()->size());
}

TEST(Label, RefusesWhatIsNotAFont) {
  EXPECT_EQ(Label::create("x", "/nonexistent.ttf", 20), nullptr);
  EXPECT_EQ(Label::create("x", VARNOK_TEST_FIXTURES "/atlas/good.xml", 20), nullptr);
  EXPECT_EQ(Label::create("x", kFont, 0), nullptr);
  RefPtr<Label> label = Label::create("x", kFont, 20);
  ASSERT_TRUE(label);
  // A refused font leaves the previous one in place.
  EXPECT_FALSE(label->setFont("/nonexistent.ttf", 20));
  EXPECT_EQ(label->fontFile(), kFont);
}

}  // namespace
}  // namespace engine
