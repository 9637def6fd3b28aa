/*
 * Loads layouts through LayoutLoader, from the TestWnd.csb fixture and from XML strings built in
 * place, and checks the widget tree that comes back. Widgets are looked up with findByName and
 * read through their getters, so a test covers both the parsing and the setters behind it.
 * Relative placement is checked by calling applyLayout on a loaded root at several sizes. Input
 * that breaks the format must give a null root, while an image file that can't be found must still
 * give a usable tree.
 */
#include "engine/ui/LayoutLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "support/OffscreenTest.h"

namespace engine {
namespace {

using testing::UiTest;

class LayoutLoaderTest : public UiTest {};

// Wraps a body in the root element and version the loader insists on. The body must hold a single
// widget element: the cases for bad input show that none or two are refused.
std::string layout(const std::string& body) {
  return "<layout version=\"1\">" + body + "</layout>";
}

TEST_F(LayoutLoaderTest, LoadsTheFixtureAndFindsItsWidgetsByName) {
  RefPtr<Widget> root = LayoutLoader::load("UI/TestWnd.csb");
  ASSERT_TRUE(root);
  // The search begins with the node it is given, so a root can be found by its own name.
  EXPECT_EQ(findByName(root.get(), "root"), root.get());
  EXPECT_EQ(root->contentSize(), Size(720, 480));

  auto* pause = findByName<Button>(root.get(), "btnPause");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->contentSize(), Size(40, 20));
  EXPECT_EQ(pause->pressedImage(), "UI/Test/btnDown.png");
  EXPECT_TRUE(pause->isTouchEnabled());

  auto* bar = findByName<ProgressBar>(root.get(), "spwanBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->percent(), 25);

  Text* num = findByName<Text>(root.get(), "num");
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->string(), "3");
  // The text is nested in a button, so this shows that the search goes below the first level and
  // that the nesting of the file is kept.
  EXPECT_EQ(num->parent(), findByName(root.get(), "btnItem1"));

  Node* templ = findByName(root.get(), "unitTemplate");
  ASSERT_NE(templ, nullptr);
  // A hidden node is still found by name; visibility only affects drawing and touches.
  EXPECT_FALSE(templ->isVisible());
  EXPECT_EQ(findByName(templ, "btnBuy")->tag(), 7);
  // A texture is present only if the image was found, which depends on the search path that
  // UiTest::SetUp sets.
  EXPECT_NE(findByName<ImageView>(templ, "unitPic")->texture(), nullptr);

  auto* list = findByName<ListView>(root.get(), "unitListView");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->direction(), ScrollDirection::Horizontal);
  EXPECT_EQ(list->itemMargin(), 10);
  EXPECT_FALSE(list->isScrollBarEnabled());

  auto* scroll = findByName<ScrollView>(root.get(), "scrollView");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->innerContainerSize(), Size(900, 100));
  // Children of a scroll view element go into its inner container, not directly under the view, so
  // that they move with the content.
  EXPECT_EQ(findByName(scroll, "btnStage")->parent(), scroll->innerContainer());

  EXPECT_EQ(findByName(root.get(), "nothing"), nullptr);
  // The name exists in the tree but belongs to another type. The typed search gives null for that,
  // just as it does for an unknown name.
  EXPECT_EQ(findByName<Button>(root.get(), "banner"), nullptr);
}

TEST_F(LayoutLoaderTest, RelativePlacementIsReappliedForEachSize) {
  RefPtr<Widget> root = LayoutLoader::load("UI/TestWnd.csb");
  ASSERT_TRUE(root);
  // One tree goes through all three sizes, first growing and then shrinking. A placement computed
  // from the previous result instead of the new size would drift and fail on a later round.
  for (const Size size : {Size(720, 480), Size(1080, 600), Size(480, 320)}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    root->applyLayout(size);
    EXPECT_EQ(root->contentSize(), size);
    // Anchored at its top-right corner, 10 units in from both edges.
    EXPECT_EQ(findByName(root.get(), "btnPause")->position(),
              Vec2(size.width - 10, size.height - 10));
    Node* banner = findByName(root.get(), "banner");
    // The banner sits at half of each side and takes half the width with a fixed height. At 1080 x
    // 600 that is position (540, 300) and size 540 x 80.
    EXPECT_EQ(banner->position(), Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(banner->contentSize(), Size(size.width / 2, 80));
    Node* bottom = findByName(root.get(), "bottomBar");
    // The bar stretches over the full width but keeps its height of 60, so only one axis follows
    // the root.
    EXPECT_EQ(bottom->contentSize(), Size(size.width, 60));
    EXPECT_EQ(bottom->position(), Vec2(0, 0));
    // These two keep fixed coordinates at every size: a new root size must not move them.
    EXPECT_EQ(findByName(root.get(), "btnItem1")->position(), Vec2(40, 30));
    EXPECT_EQ(findByName(root.get(), "spwanBar")->position(), Vec2(360, 20));
  }
}

TEST_F(LayoutLoaderTest, ReadsEveryAttributeOfEachKind) {
  const std::string font = testing::kDejaVuSans;
  // The font path is a constant, so the raw string is closed and reopened around it. Nearly every
  // value differs from its neighbours, so that swapped attributes, such as scaleX and scaleY,
  // would show.
  RefPtr<Widget> root = LayoutLoader::loadFromString(
      layout(R"(<panel name="root" width="720" height="480" backgroundColor="#10203040">
  <node name="box" tag="4" x="10" y="20" anchorX="0.25" anchorY="0.75" width="30" height="40"
        scaleX="2" scaleY="3" rotation="45" visible="false" opacity="128" color="#102030"
        zOrder="5" enabled="false" touchEnabled="true" swallowTouches="false"/>
  <node name="even" scale="1.5"/>
  <button name="btn" normal="UI/Test/btn.png" pressed="UI/Test/btnDown.png"
          disabled="UI/Test/btnOff.png" title="Go" titleFont=")" +
             font + R"(" titleSize="12" titleColor="#ff000080"/>
  <text name="txt" string="hi" font=")" +
             font + R"(" fontSize="14" textColor="#00ff00" outlineColor="#0000ff"
        outlineWidth="2"/>
  <image name="img" file="UI/Test/card.png"/>
  <progressBar name="bar" image="UI/Test/bar.png" percent="40" direction="rightToLeft"/>
  <scrollView name="scroll" direction="both" width="50" height="50" innerWidth="200"
              innerHeight="300" scrollBar="false" paging="true"/>
  <listView name="list" direction="horizontal" itemMargin="6" width="50" height="50">
    <node name="first" width="10" height="10"/>
    <node name="second" width="10" height="10"/>
  </listView>
</panel>)"),
      "every attribute");
  ASSERT_TRUE(root);
  auto* panel = dynamic_cast<Panel*>(root.get());
  ASSERT_NE(panel, nullptr);
  // Eight hex digits are read as red, green, blue, alpha, with alpha last.
  EXPECT_EQ(panel->backgroundColor(), (Color4B{0x10, 0x20, 0x30, 0x40}));

  Node* box = findByName(root.get(), "box");
  ASSERT_NE(box, nullptr);
  // The search without a type gives a Node, while the enabled and touch settings belong to Widget.
  // The cast also proves that a plain node element builds a Widget.
  auto* boxWidget = dynamic_cast<Widget*>(box);
  ASSERT_NE(boxWidget, nullptr);
  EXPECT_EQ(box->tag(), 4);
  EXPECT_EQ(box->position(), Vec2(10, 20));
  EXPECT_EQ(box->anchorPoint(), Vec2(0.25f, 0.75f));
  EXPECT_EQ(box->contentSize(), Size(30, 40));
  EXPECT_EQ(box->scaleX(), 2);
  EXPECT_EQ(box->scaleY(), 3);
  EXPECT_EQ(box->rotation(), 45);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->opacity(), 128);
  EXPECT_EQ(box->color(), (Color3B{0x10, 0x20, 0x30}));
  EXPECT_EQ(box->localZOrder(), 5);
  EXPECT_FALSE(boxWidget->isEnabled());
  EXPECT_TRUE(boxWidget->isTouchEnabled());
  EXPECT_FALSE(boxWidget->isSwallowingTouches());
  // A single scale attribute sets both axes.
  EXPECT_EQ(findByName(root.get(), "even")->scaleX(), 1.5f);
  EXPECT_EQ(findByName(root.get(), "even")->scaleY(), 1.5f);

  auto* button = findByName<Button>(root.get(), "btn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->normalImage(), "UI/Test/btn.png");
  EXPECT_EQ(button->pressedImage(), "UI/Test/btnDown.png");
  EXPECT_EQ(button->disabledImage(), "UI/Test/btnOff.png");
  EXPECT_EQ(button->titleText(), "Go");
  EXPECT_EQ(button->titleColor(), (Color4B{255, 0, 0, 0x80}));
  EXPECT_NE(button->titleLabel(), nullptr);

  auto* text = findByName<Text>(root.get(), "txt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->string(), "hi");
  EXPECT_EQ(text->fontFile(), font);
  EXPECT_EQ(text->fontSize(), 14);
  // Six digits leave out the alpha, which then becomes 255. The title colour above has eight and
  // keeps its 0x80.
  EXPECT_EQ(text->textColor(), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(text->outlineColor(), (Color4B{0, 0, 255, 255}));
  EXPECT_EQ(text->outlineWidth(), 2);

  auto* image = findByName<ImageView>(root.get(), "img");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->imageFile(), "UI/Test/card.png");
  // The element gives no width or height, so the size comes from the picture, which is 60 x 80.
  EXPECT_EQ(image->contentSize(), Size(60, 80));

  auto* bar = findByName<ProgressBar>(root.get(), "bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->imageFile(), "UI/Test/bar.png");
  EXPECT_EQ(bar->percent(), 40);
  EXPECT_EQ(bar->direction(), BarDirection::RightToLeft);

  auto* scroll = findByName<ScrollView>(root.get(), "scroll");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->direction(), ScrollDirection::Both);
  EXPECT_EQ(scroll->innerContainerSize(), Size(200, 300));
  EXPECT_FALSE(scroll->isScrollBarEnabled());
  EXPECT_TRUE(scroll->isPagingEnabled());

  auto* list = findByName<ListView>(root.get(), "list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->direction(), ScrollDirection::Horizontal);
  EXPECT_EQ(list->itemMargin(), 6);
  // The list doesn't mention its scroll bar, so this is the default; the scroll view above had to
  // switch its own off.
  EXPECT_TRUE(list->isScrollBarEnabled());
  ASSERT_EQ(list->itemCount(), 2u);
  EXPECT_EQ(list->item(0)->name(), "first");
  EXPECT_EQ(list->item(1)->name(), "second");
  // The first item's width of 10 plus the margin of 6. Taking the difference keeps the check
  // independent of where the row starts.
  EXPECT_EQ(list->item(1)->position().x - list->item(0)->position().x, 16);
}

TEST_F(LayoutLoaderTest, BadInputGivesNoTree) {
  std::string deep;
  // The loop runs to kMaxDepth inclusive, which nests one element more than the limit allows. The
  // tags are balanced, so depth is the only thing wrong with this input.
  for (int i = 0; i <= LayoutLoader::kMaxDepth; ++i) deep += "<node>";
  for (int i = 0; i <= LayoutLoader::kMaxDepth; ++i) deep += "</node>";
  // The label is passed to the loader as the name of the source and also printed on failure, which
  // tells the cases apart. The case with a bad child shows that an error deep in the tree rejects
  // the whole layout instead of dropping one branch.
  const struct {
    const char* what;
    std::string xml;
  } cases[] = {
      {"malformed", layout(R"(<node name="a">)")},
      {"not a layout", "<widgets><node/></widgets>"},
      {"no version", "<layout><node/></layout>"},
      {"two roots", layout("<node/><node/>")},
      {"empty", layout("")},
      {"unknown type", layout(R"(<slider name="s"/>)")},
      {"unknown attribute", layout(R"(<node name="a" colour="#ffffff"/>)")},
      {"image without file", layout(R"(<image name="i"/>)")},
      {"button without normal image", layout(R"(<button name="b"/>)")},
      {"text without font", layout(R"(<text string="x" fontSize="12"/>)")},
      {"not a number", layout(R"(<node x="ten"/>)")},
      {"bad colour", layout(R"(<node color="red"/>)")},
      {"opacity too high", layout(R"(<node opacity="300"/>)")},
      {"bad direction", layout(R"(<progressBar image="UI/Test/bar.png" direction="up"/>)")},
      {"bad child", layout("<node><node><spinner/></node></node>")},
      {"too deep", layout(deep)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(LayoutLoader::loadFromString(c.xml, c.what)) << c.what;
  }
  // A file that doesn't exist ends the same way as a malformed one: a null root.
  EXPECT_FALSE(LayoutLoader::load("UI/Missing.csb"));
}

// The other side of the depth limit: exactly kMaxDepth nested elements are accepted, so together
// with the case that is too deep this pins the boundary to one level.
TEST_F(LayoutLoaderTest, TheDeepestAllowedTreeLoads) {
  std::string deep;
  for (int i = 0; i < LayoutLoader::kMaxDepth; ++i) deep += "<node>";
  for (int i = 0; i < LayoutLoader::kMaxDepth; ++i) deep += "</node>";
  EXPECT_TRUE(LayoutLoader::loadFromString(layout(deep), "deep"));
}

TEST_F(LayoutLoaderTest, AMissingImageLeavesAnEmptyWidgetThatStillWorks) {
  // Leaving out the file attribute is an error in the layout, but naming a file that can't be
  // found is not. The sizes are given here because there is no picture to take them from.
  RefPtr<Widget> root = LayoutLoader::loadFromString(
      layout("<node width=\"720\" height=\"480\">"
             "<image name=\"pic\" file=\"UI/Test/none.png\" width=\"30\" height=\"30\"/>"
             "<button name=\"btn\" normal=\"UI/Test/none.png\" x=\"100\" y=\"100\" width=\"40\""
             " height=\"40\"/></node>"),
      "missing images");
  ASSERT_TRUE(root);
  auto* pic = findByName<ImageView>(root.get(), "pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->texture(), nullptr);
  EXPECT_EQ(pic->contentSize(), Size(30, 30));
  auto* button = findByName<Button>(root.get(), "btn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->shownTexture(), nullptr);

  // Touches are dispatched to the running scene, so the tree has to join it before the tap.
  scene_->addChild(root);
  std::vector<TouchPhase> heard;
  // The recorder keeps a reference to the vector, which therefore has to outlive the taps.
  button->setTouchCallback(recorder(heard));
  // The button is hit by its 40 x 40 box, not by its picture, so it answers even with nothing to
  // show.
  tap({100, 100});
  EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

}  // namespace
}  // namespace engine
