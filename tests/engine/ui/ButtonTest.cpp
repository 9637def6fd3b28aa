/*
 * Checks how a button turns touches into phases and picks the image it shows, and how it draws its
 * title. Tests feed touches through the UiTest helpers, collect the phases the callback hears in a
 * Phases list, and compare shownTexture() with the texture cached under the expected file name. A
 * touch goes to the front button first and passes on to what lies behind when a button refuses it.
 * The drawing test at the end uses an offscreen scene and looks at the pixels.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "engine/scene/TextureCache.h"
#include "support/OffscreenTest.h"

namespace engine {
namespace {

using testing::UiTest;
using Phases = std::vector<TouchPhase>;

class ButtonTest : public UiTest {
 protected:
  // A 40 x 20 button centred on (100, 100), in the scene or in `parent`.
  RefPtr<Button> addButton(Node* parent = nullptr) {
    RefPtr<Button> button =
        Button::create("UI/Test/btn.png", "UI/Test/btnDown.png", "UI/Test/btnOff.png");
    // The box covers x 80 to 120 and y 90 to 110; the touches in the tests below rely on these
    // edges.
    button->setPosition(100, 100);
    (parent ? parent : scene_.get())->addChild(button);
    return button;
  }
  // Adding a file that is already cached gives the same texture, so comparing pointers tells which
  // image is shown.
  Texture* texture(const char* file) { return TextureCache::shared().add(file).get(); }
};

TEST_F(ButtonTest, ReportsEachPhaseAndShowsThePressedImageWhileHeld) {
  RefPtr<Button> button = addButton();
  ASSERT_EQ(button->contentSize(), Size(40, 20));
  Phases heard;
  button->setTouchCallback([&heard](Button&, TouchPhase phase) { heard.push_back(phase); });

  EXPECT_EQ(button->shownTexture(), texture("UI/Test/btn.png"));
  press({110, 105});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->shownTexture(), texture("UI/Test/btnDown.png"));
  moveTo({115, 100});
  release();
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(button->shownTexture(), texture("UI/Test/btn.png"));
}

TEST_F(ButtonTest, ATouchThatLeavesTheButtonEndsCancelled) {
  RefPtr<Button> button = addButton();
  Phases heard;
  button->setTouchCallback(recorder(heard));
  press({100, 100});
  // x 200 is far outside the box: the highlight drops at once, but the callback still hears the
  // move and learns of the cancel only on release.
  moveTo({200, 100});
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(button->shownTexture(), texture("UI/Test/btn.png"));
  release();
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
}

TEST_F(ButtonTest, TakesNoTouchWhenDisabledHiddenOrMissed) {
  const struct {
    const char* what;
    bool disabled, hideButton, hideWindow;
    Vec2 at;
  } cases[] = {
      {"disabled", true, false, false, {100, 100}},
      {"hidden", false, true, false, {100, 100}},
      {"in a hidden window", false, false, true, {100, 100}},
      {"missed", false, false, false, {130, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RefPtr<Widget> window = Widget::create();
    scene_->addChild(window);
    RefPtr<Button> button = addButton(window.get());
    Phases heard;
    button->setTouchCallback(recorder(heard));
    button->setEnabled(!c.disabled);
    button->setVisible(!c.hideButton);
    window->setVisible(!c.hideWindow);
    // Behind every node: hears a touch only if the button let it through.
    int behind = 0;
    RefPtr<TouchListener> back = TouchListener::create();
    back->onBegan = [&behind](const Touch&) {
      ++behind;
      return true;
    };
    Core::instance().events().addListener(back, 1);

    tap(c.at);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(behind, 1);
    // The listener refers to behind, a local of this pass, and must go before it does; left in
    // place, it would also answer the next case's tap.
    Core::instance().events().removeListener(back.get());
    window->removeFromParent();
  }
}

TEST_F(ButtonTest, ShowsTheDisabledImageWhenDisabled) {
  RefPtr<Button> button = addButton();
  button->setEnabled(false);
  EXPECT_EQ(button->shownTexture(), texture("UI/Test/btnOff.png"));
  button->setEnabled(true);
  EXPECT_EQ(button->shownTexture(), texture("UI/Test/btn.png"));
}

// Both start at z-order 0, where the one added later is drawn last and so is in front.
TEST_F(ButtonTest, OfTwoOverlappingButtonsTheFrontOneTakesTheTouch) {
  RefPtr<Button> back = addButton();
  RefPtr<Button> front = addButton();
  Phases backHeard, frontHeard;
  back->setTouchCallback(recorder(backHeard));
  front->setTouchCallback(recorder(frontHeard));
  tap({100, 100});
  EXPECT_TRUE(backHeard.empty());
  EXPECT_EQ(frontHeard, (Phases{TouchPhase::Began, TouchPhase::Ended}));

  // Raised above its sibling, the other one is now in front.
  back->setLocalZOrder(1);
  frontHeard.clear();
  tap({100, 100});
  EXPECT_EQ(backHeard, (Phases{TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_TRUE(frontHeard.empty());
}

TEST_F(ButtonTest, LoadsImagesAtRunTimeAndKeepsWorkingWithoutThem) {
  RefPtr<Button> button = addButton();
  EXPECT_TRUE(button->loadTextureNormal("UI/Test/card.png"));
  EXPECT_EQ(button->shownTexture(), texture("UI/Test/card.png"));
  EXPECT_EQ(button->contentSize(), Size(60, 80));

  EXPECT_FALSE(button->loadTextureNormal("UI/Test/none.png"));
  EXPECT_EQ(button->shownTexture(), nullptr);
  EXPECT_EQ(button->contentSize(), Size(60, 80));
  Phases heard;
  button->setTouchCallback(recorder(heard));
  // The box kept the 60 x 80 of the card, so it spans x 70 to 130 and y 60 to 140. The point (125,
  // 135) is inside that but outside the first 40 x 20 box, which proves the size in use.
  tap({125, 135});
  EXPECT_EQ(heard, (Phases{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(ButtonTest, KeepsItsTitleWithoutAUsableFont) {
  RefPtr<Button> button = addButton();
  button->setTitleText("Go");
  // The text is held apart from the label, so it survives a font that cannot be loaded.
  EXPECT_FALSE(button->setTitleFont("Font/missing.ttf", 20));
  EXPECT_EQ(button->titleLabel(), nullptr);
  EXPECT_EQ(button->titleText(), "Go");
}

class ButtonDrawTest : public testing::OffscreenTest {};

TEST_F(ButtonDrawTest, DrawsItsTitleInsideItsBoxInARealFont) {
  RefPtr<Button> button = Button::create();
  ASSERT_TRUE(button);
  button->setContentSize({240, 80});
  button->setTitleText("Start");
  button->setTitleColor(testing::kRed);
  ASSERT_TRUE(button->setTitleFont(testing::kDejaVuSans, 32));
  button->setPosition(360, 240);
  scene_->addChild(button);
  draw();
  // The box spans x 240 to 480 and y 200 to 280. Red inside it shows that glyphs were drawn, and
  // none outside that the title fits.
  const Drawn drawn = drawnAround(button->boundingBox(), testing::kRed);
  EXPECT_GT(drawn.inked, 100);
  EXPECT_EQ(drawn.outside, 0);
}

}  // namespace
}  // namespace engine
