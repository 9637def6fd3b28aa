/*
 * Checks what every widget shares: cloning a subtree, hit testing in world space, passing opacity
 * and colour down, and placing a child relative to its parent. The trees are built in code instead
 * of being loaded, so a failure here points at the widgets and not at the layout format.
 */
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::UiTest;

class WidgetTest : public UiTest {};

TEST_F(WidgetTest, ACloneCopiesTheWholeSubtreeAndItsSettings) {
  RefPtr<Panel> panel = Panel::create();
  panel->setName("panel");
  panel->setTag(3);
  panel->setPosition(5, 6);
  panel->setAnchorPoint({0.5f, 0.25f});
  panel->setContentSize({50, 40});
  panel->setScaleX(2);
  panel->setRotation(30);
  panel->setOpacity(100);
  panel->setColor({1, 2, 3});
  panel->setEnabled(false);
  panel->setBackgroundColor(Color4B{9, 8, 7, 6});
  Placement placement;
  // Only one margin is set; the other fields stay empty, which means that they don't take part in
  // the placement.
  placement.right = 4;
  panel->setPlacement(placement);

  RefPtr<Text> text = Text::create();
  text->setName("label");
  text->setString("hello");
  text->enableOutline({0, 0, 0, 255}, 2);
  // The second argument is the z order, which belongs to the child and must survive the clone too.
  panel->addChild(text, 2);
  RefPtr<ScrollView> scroll = ScrollView::create();
  scroll->setName("scroll");
  scroll->setContentSize({20, 20});
  scroll->setInnerContainerSize({20, 80});
  RefPtr<Widget> inside = Widget::create();
  inside->setName("inside");
  scroll->innerContainer()->addChild(inside);
  panel->addChild(scroll);

  RefPtr<Widget> copy = panel->clone();
  ASSERT_TRUE(copy);
  auto* copied = dynamic_cast<Panel*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->name(), "panel");
  EXPECT_EQ(copied->tag(), 3);
  EXPECT_EQ(copied->position(), Vec2(5, 6));
  EXPECT_EQ(copied->anchorPoint(), Vec2(0.5f, 0.25f));
  EXPECT_EQ(copied->contentSize(), Size(50, 40));
  EXPECT_EQ(copied->scaleX(), 2);
  EXPECT_EQ(copied->rotation(), 30);
  EXPECT_EQ(copied->opacity(), 100);
  EXPECT_EQ(copied->color(), (Color3B{1, 2, 3}));
  EXPECT_FALSE(copied->isEnabled());
  EXPECT_EQ(copied->backgroundColor(), (Color4B{9, 8, 7, 6}));
  EXPECT_EQ(copied->placement().right, 4);
  // The copy is a detached tree, owned only by the caller until it is added somewhere.
  EXPECT_EQ(copied->parent(), nullptr);

  auto* copiedText = findByName<Text>(copy.get(), "label");
  ASSERT_NE(copiedText, nullptr);
  EXPECT_NE(copiedText, text.get());
  EXPECT_EQ(copiedText->string(), "hello");
  EXPECT_EQ(copiedText->outlineWidth(), 2);
  EXPECT_EQ(copiedText->localZOrder(), 2);
  auto* copiedScroll = findByName<ScrollView>(copy.get(), "scroll");
  ASSERT_NE(copiedScroll, nullptr);
  EXPECT_EQ(copiedScroll->innerContainerSize(), Size(20, 80));
  ASSERT_NE(findByName(copiedScroll, "inside"), nullptr);
  // The content must hang under the copy's own inner container, not under the original's or
  // directly under the copied view.
  EXPECT_EQ(findByName(copiedScroll, "inside")->parent(), copiedScroll->innerContainer());
}

TEST_F(WidgetTest, HitsOnlyItsVisibleBoxInWorldSpace) {
  RefPtr<Widget> parent = Widget::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  scene_->addChild(parent);
  RefPtr<Widget> widget = Widget::create();
  widget->setContentSize({10, 10});
  widget->setPosition(5, 5);
  parent->addChild(widget);
  // The box covers (110, 110) to (130, 130) in the world.
  EXPECT_TRUE(widget->hitTest({110, 110}));
  // The parent doubles everything: the corner at (5, 5) lands at 100 + 2 * 5 = 110, and the side
  // of 10 becomes 20. The points below lie just outside on the right and on the left.
  EXPECT_TRUE(widget->hitTest({129, 129}));
  EXPECT_FALSE(widget->hitTest({131, 120}));
  EXPECT_FALSE(widget->hitTest({109, 120}));
  // Hiding the parent is enough: the child's own flag is unchanged, yet it can no longer be hit.
  parent->setVisible(false);
  EXPECT_FALSE(widget->hitTest({120, 120}));
}

TEST_F(WidgetTest, OpacityAndColourReachTheWholeSubtree) {
  RefPtr<Panel> panel = Panel::create();
  RefPtr<ScrollView> scroll = ScrollView::create();
  RefPtr<Text> text = Text::create();
  panel->addChild(scroll);
  scroll->innerContainer()->addChild(text);
  scene_->addChild(panel);
  panel->setOpacity(128);
  panel->setColor({255, 0, 0});
  // The inner container is listed because it sits between the view and the text; if it didn't pass
  // the values on, the text would miss them.
  const Node* const below[] = {scroll.get(), scroll->innerContainer(), text.get()};
  for (const Node* node : below) {
    EXPECT_EQ(node->displayedOpacity(), 128);
    EXPECT_EQ(node->displayedColor(), (Color3B{255, 0, 0}));
  }
}

TEST_F(WidgetTest, AppliesMarginsAndPercentsAgainstTheParent) {
  RefPtr<Widget> root = Widget::create();
  RefPtr<Widget> child = Widget::create();
  child->setAnchorPoint({0.5f, 0.5f});
  child->setContentSize({10, 10});
  child->setScale(2);
  root->addChild(child);
  // The placement fields are, in order, the percentages for x, y, width and height, then the left,
  // right, top and bottom margins. Margins count from the scaled box, 20 x 20 here: left 4 puts
  // the centre at 4 + 10 = 14, and top 6 puts it at 100 - 6 - 10 = 84. Stretched between margins
  // of 10, the child covers 180 units, which at scale 2 is a content width of 90. A percent size
  // ignores the scale: 50 % of 200 is 100.
  const struct {
    const char* what;
    Placement placement;
    Vec2 position;
    Size size;
  } cases[] = {
      {"percent", {50, 25, {}, {}, {}, {}, {}, {}}, {100, 25}, {10, 10}},
      {"left and top", {{}, {}, {}, {}, 4, {}, 6, {}}, {14, 84}, {10, 10}},
      {"right and bottom", {{}, {}, {}, {}, {}, 4, {}, 6}, {186, 16}, {10, 10}},
      {"stretched", {{}, {}, {}, {}, 10, 10, 20, 20}, {100, 50}, {90, 30}},
      {"percent size", {{}, {}, 50, 10, {}, {}, {}, {}}, {100, 50}, {100, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one child, so its size and position are reset each time. An axis without a
    // placement keeps the position given here, as the case with a percent size shows.
    child->setContentSize({10, 10});
    child->setPosition(100, 50);
    child->setPlacement(c.placement);
    root->applyLayout({200, 100});
    EXPECT_EQ(child->position(), c.position);
    EXPECT_EQ(child->contentSize(), c.size);
  }
}

}  // namespace
}  // namespace engine
