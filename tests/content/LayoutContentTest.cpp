// The shipped layouts: each loads, holds the widgets its window and the guide look up (by name,
// kind and parent), names only images the build renders, and keeps buttons large enough to touch.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/ContentTest.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Widget;

// IsKind maps each value to an engine class. Widget is the loosest: it fits where a window needs
// just a place or container, such as "unitPosContainer". Scroll accepts a list as well, since the
// scrolling test below reads list views through ScrollView.
enum class Kind { Widget, Button, Text, Image, Bar, List, Scroll };

// The casts let subclasses pass, so a node may fit several kinds. A null node fits none, because
// dynamic_cast of null gives null.
bool IsKind(const Node* node, Kind kind) {
  switch (kind) {
    case Kind::Widget:
      return dynamic_cast<const Widget*>(node) != nullptr;
    case Kind::Button:
      return dynamic_cast<const engine::Button*>(node) != nullptr;
    case Kind::Text:
      return dynamic_cast<const engine::Text*>(node) != nullptr;
    case Kind::Image:
      return dynamic_cast<const engine::ImageView*>(node) != nullptr;
    case Kind::Bar:
      return dynamic_cast<const engine::ProgressBar*>(node) != nullptr;
    case Kind::List:
      return dynamic_cast<const engine::ListView*>(node) != nullptr;
    case Kind::Scroll:
      return dynamic_cast<const engine::ScrollView*>(node) != nullptr;
  }
  // No enumerator gets here; the return covers a value outside the enum, while leaving out a
  // default lets the compiler point at a kind added without a case.
  return false;
}

// The widget that holds the node: a scroll view's inner container counts as the view.
const Node* OwningWidget(const Node* node) {
  // The climb starts at the parent, so a widget is not its own owner. Nodes that are not widgets
  // are stepped over, which lets a child of a scroll view compare equal to the view itself.
  for (const Node* up = node->parent(); up != nullptr; up = up->parent()) {
    if (dynamic_cast<const Widget*>(up) != nullptr) return up;
  }
  // Null means no widget lies above, as for the root of a layout, so comparing it with a real
  // parent fails.
  return nullptr;
}

// A widget the window finds by name; `parent` names the widget it must sit in directly (empty:
// anywhere in the tree).
struct Named {
  std::string name;
  Kind kind;
  std::string parent;
};

// Both ends are included: Numbered("pos", 1, 6, ...) gives pos1 to pos6. With `first` above `last`
// the result is empty.
std::vector<Named> Numbered(const std::string& stem, int first, int last, Kind kind,
                            const std::string& parent = {}) {
  std::vector<Named> out;
  for (int i = first; i <= last; ++i) out.push_back({stem + std::to_string(i), kind, parent});
  return out;
}

// `more` must be a different vector from `to`, since inserting a vector's own range into itself is
// not allowed.
void Append(std::vector<Named>& to, const std::vector<Named>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Each window's widgets, as its code looks them up.
std::vector<Named> WidgetsOf(const std::string& window) {
  // Stays empty for a window without a branch below. The lookup test asserts that the list is not
  // empty, so a name added to kWindows without its widgets fails there instead of passing
  // unchecked.
  std::vector<Named> all;
  if (window == "BattleWnd") {
    // These strings are lookup keys and must match the node names in the layout as they stand,
    // "spwanBar" included. Renaming one means changing the layout and the window's code too.
    all = {{"btnPause", Kind::Button, ""},
           {"time", Kind::Text, ""},
           {"ripNum", Kind::Text, ""},
           {"coinNum", Kind::Text, ""},
           {"spwanBar", Kind::Bar, ""},
           {"head", Kind::Image, ""},
           {"btnUnitDis", Kind::Button, ""},
           {"unitListView", Kind::List, ""},
           {"unitTemplate", Kind::Widget, ""},
           {"cost", Kind::Text, "unitTemplate"},
           {"unitPic", Kind::Image, "unitTemplate"},
           {"outline", Kind::Image, "unitTemplate"},
           {"cooldown", Kind::Bar, "unitTemplate"},
           {"unitPosContainer", Kind::Widget, ""},
           {"bombPosContainer", Kind::Widget, ""}};
    // Item buttons count from 1. Each holds its own "num", so the parent is what tells the three
    // apart.
    for (int i = 1; i <= 3; ++i) {
      const std::string item = "btnItem" + std::to_string(i);
      all.push_back({item, Kind::Button, ""});
      all.push_back({"num", Kind::Text, item});
    }
    // Positions count from 0, unlike the items: unitPos0 to unitPos11. Each is listed as a button
    // in the container and again as the parent of its "img".
    for (int i = 0; i < 12; ++i) {
      const std::string pos = "unitPos" + std::to_string(i);
      all.push_back({pos, Kind::Button, "unitPosContainer"});
      all.push_back({"img", Kind::Image, pos});
    }
    Append(all, Numbered("pos", 1, 6, Kind::Widget, "bombPosContainer"));
  } else if (window == "MainWnd") {
    // "num" appears twice, once under "coin" and once under "life"; without the parent both
    // entries would be satisfied by the same node.
    all = {{"scrollView", Kind::Scroll, ""}, {"btnUnit", Kind::Button, ""},
           {"btnItem", Kind::Button, ""},    {"btnSound", Kind::Button, ""},
           {"coin", Kind::Widget, ""},       {"num", Kind::Text, "coin"},
           {"life", Kind::Widget, ""},       {"num", Kind::Text, "life"}};
  } else if (window == "ResultWnd") {
    all = {{"btnConfrim", Kind::Button, ""}, {"btnAd", Kind::Button, ""},
           {"resultTitle", Kind::Image, ""}, {"loseNum", Kind::Text, ""},
           {"time", Kind::Text, ""},         {"money", Kind::Text, ""}};
    Append(all, Numbered("star", 1, 3, Kind::Image));
  } else if (window == "UnitWnd") {
    all = {{"btnClose", Kind::Button, ""},           {"listView", Kind::List, ""},
           {"template", Kind::Widget, ""},           {"pos", Kind::Widget, "template"},
           {"name", Kind::Text, "template"},         {"desc", Kind::Text, "template"},
           {"desc1", Kind::Text, "template"},        {"btnEvolution", Kind::Button, "template"},
           {"btnUpgrade", Kind::Button, "template"}, {"imgLock", Kind::Image, "template"}};
  } else if (window == "ItemWnd") {
    all = {{"btnClose", Kind::Button, ""}};
    // One round per item, giving two groups: "btnItem1" owns a "num", while "bg1" owns "name" and
    // "desc". "btnUpgrade1" may sit anywhere in the tree.
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      // Asked for as a plain Widget here, though BattleWnd needs a Button under the same name.
      Append(all, {{"btnItem" + n, Kind::Widget, ""},
                   {"num", Kind::Text, "btnItem" + n},
                   {"bg" + n, Kind::Widget, ""},
                   {"name", Kind::Text, "bg" + n},
                   {"desc", Kind::Text, "bg" + n},
                   {"btnUpgrade" + n, Kind::Button, ""}});
    }
  } else if (window == "UnlockUnitWnd") {
    all = {{"btnConfirm", Kind::Button, ""}, {"pos", Kind::Widget, ""}, {"text", Kind::Text, ""}};
  } else if (window == "PauseWnd") {
    all = {{"btnContinue", Kind::Button, ""},
           {"btnRetry", Kind::Button, ""},
           {"btnReturn", Kind::Button, ""}};
  } else if (window == "ExitWnd") {
    all = {{"btnConfirm", Kind::Button, ""}, {"btnClose", Kind::Button, ""}};
  } else if (window == "AdWnd") {
    all = {
        {"bg", Kind::Image, ""}, {"btnConfirm", Kind::Button, ""}, {"btnClose", Kind::Button, ""}};
  }
  return all;
}

// Each name serves as the layout's file name under UI/, as the name its root must carry and as the
// key into WidgetsOf, so the three have to agree.
const char* const kWindows[] = {"BattleWnd", "MainWnd",       "PauseWnd", "ResultWnd", "UnitWnd",
                                "ItemWnd",   "UnlockUnitWnd", "ExitWnd",  "AdWnd"};

// The tips the guide shows, each a child of the tips layout's root.
const char* const kTips[] = {"CreateUnit1",  "CreateUnit2", "CreateUnit3", "CreateUnit4",
                             "IntroMoney",   "IntroRip",    "IntroSpawn",  "DestroyUnit1",
                             "DestroyUnit2", "SlidUnit",    "pickMoney",   "reload"};
// A tip's children are told apart by tag, not by name: 10000 to 10003, both included, are arrows,
// and the next value, 10004, marks a hot area.
constexpr int kArrowFirstTag = 10000, kArrowLastTag = 10003, kHotAreaTag = 10004;
// The smallest side of anything a finger must hit, in design units.
constexpr float kMinTouch = 48;

// Every node below `root` (root included), depth first.
void Walk(const Node& root, std::vector<const Node*>& out) {
  // The pointers are borrowed: they hold as long as the caller keeps the root alive and leaves the
  // tree unchanged. `out` is appended to, not cleared.
  out.push_back(&root);
  for (const RefPtr<Node>& child : root.children()) Walk(*child, out);
}

// The image files a tree names.
std::set<std::string> ImagesOf(const Node& root) {
  std::vector<const Node*> nodes;
  Walk(root, nodes);
  std::set<std::string> files;
  for (const Node* node : nodes) {
    // A node is read as the first class that fits, so each contributes through one branch; other
    // nodes, texts among them, add nothing.
    if (const auto* button = dynamic_cast<const engine::Button*>(node)) {
      for (const std::string& file :
           {button->normalImage(), button->pressedImage(), button->disabledImage()}) {
        // A button may leave a state without a picture, so empty names are dropped here. Image
        // views and bars get no such filter: an empty name from them stays in the set and fails
        // Shipped, because the path is then the assets folder and not a file.
        if (!file.empty()) files.insert(file);
      }
    } else if (const auto* image = dynamic_cast<const engine::ImageView*>(node)) {
      files.insert(image->imageFile());
    } else if (const auto* bar = dynamic_cast<const engine::ProgressBar*>(node)) {
      files.insert(bar->imageFile());
    }
  }
  return files;
}

// Looks on the disk under the assets folder itself, not through the FileReader search paths. A
// missing file or a folder gives false.
bool Shipped(const std::string& file) {
  return std::filesystem::is_regular_file(content::kAssets + "/" + file);
}

class LayoutContent : public content::ContentTest {
 protected:
  // A fatal failure in the base SetUp returns from that function alone, so the reset still runs;
  // gtest then skips the test body. The reset gives each test a fresh engine core, whatever the
  // one before it did.
  void SetUp() override {
    ContentTest::SetUp();
    engine::Core::reset();
  }
  // The loaded configuration and the search path are shared by the whole suite and stay until
  // TearDownTestSuite.
  void TearDown() override { engine::Core::reset(); }

  // The layout as a window holds it: loaded and laid out for the visible area.
  static RefPtr<Widget> Load(const std::string& name) {
    // A failed load gives null, which skips the layout step and is left to the caller's
    // ASSERT_TRUE.
    RefPtr<Widget> root = engine::LayoutLoader::load("UI/" + name + ".csb");
    // Sizes and positions are settled here; the tests that compare page widths, hot areas and
    // touch sizes depend on it.
    if (root) root->applyLayout(engine::Core::instance().visibleSize());
    return root;
  }
};

TEST_F(LayoutContent, EveryWindowFindsItsWidgetsByNameKindAndParent) {
  for (const char* window : kWindows) {
    SCOPED_TRACE(window);
    RefPtr<Widget> root = Load(window);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), window);
    const std::vector<Named> widgets = WidgetsOf(window);
    ASSERT_FALSE(widgets.empty());
    for (const Named& want : widgets) {
      SCOPED_TRACE(want.name + " in " + (want.parent.empty() ? "the tree" : want.parent));
      // The parent is looked up first and the widget then searched below it. For "num" in
      // "btnItem2" the search starts at btnItem2, so the "num" of btnItem1 cannot answer for it.
      Node* parent = want.parent.empty() ? root.get() : engine::findByName(root.get(), want.parent);
      ASSERT_NE(parent, nullptr);
      const Node* found = engine::findByName(parent, want.name);
      ASSERT_NE(found, nullptr);
      EXPECT_TRUE(IsKind(found, want.kind));
      // The search also reaches deeper levels, so finding the widget does not prove it sits
      // directly in its parent; the owner check does.
      if (!want.parent.empty()) {
        EXPECT_EQ(OwningWidget(found), parent);
      }
    }
  }
}

TEST_F(LayoutContent, ListsScrollSidewaysWithoutBarsAndTheirModelsStartHidden) {
  struct Case {
    const char* window;
    const char* list;
    const char* model;
  };
  // An empty model means the window has none: the map's pages are part of the layout.
  for (const Case& c :
       {Case{"BattleWnd", "unitListView", "unitTemplate"}, Case{"UnitWnd", "listView", "template"},
        Case{"MainWnd", "scrollView", ""}}) {
    SCOPED_TRACE(c.window);
    RefPtr<Widget> root = Load(c.window);
    ASSERT_TRUE(root);
    const auto* list = dynamic_cast<engine::ScrollView*>(engine::findByName(root.get(), c.list));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->direction(), engine::ScrollDirection::Horizontal);
    EXPECT_FALSE(list->isScrollBarEnabled());
    // Tests the first character, which is the terminator for an empty name, so MainWnd skips the
    // visibility check.
    if (*c.model) {
      EXPECT_FALSE(engine::findByName(root.get(), c.model)->isVisible());
    }
  }
}

TEST_F(LayoutContent, TheMapHoldsOneStageButtonForEveryStageRecord) {
  RefPtr<Widget> root = Load("MainWnd");
  ASSERT_TRUE(root);
  Node* map = engine::findByName(root.get(), "scrollView");
  ASSERT_NE(map, nullptr);
  // Searched as the map window searches them: pages from 1 until one is missing, and stages
  // from 1 inside each page.
  int stages = 0;
  // `stages` runs on across pages, while the search names restart at stage1 on each page.
  int pages = 0;
  // The 100 only bounds the loop. The search ends at the first gap in the numbers, so a page or
  // stage after a gap goes uncounted and the total falls short of the records.
  for (int p = 1; p <= 100; ++p) {
    Node* page = engine::findByName(map, "bg" + std::to_string(p));
    if (page == nullptr) break;
    ++pages;
    for (int s = 1; s <= 100; ++s) {
      Node* stage = engine::findByName(page, "stage" + std::to_string(s));
      if (stage == nullptr) break;
      ++stages;
      SCOPED_TRACE("stage " + std::to_string(stages));
      EXPECT_EQ(OwningWidget(stage), page);
      // Named is used here for its name and kind; the parent is left empty because the owner is
      // compared with this stage directly.
      for (const Named& part : {Named{"btn", Kind::Button, ""}, Named{"num", Kind::Text, ""},
                                Named{"star", Kind::Image, ""}}) {
        const Node* found = engine::findByName(stage, part.name);
        ASSERT_NE(found, nullptr) << part.name;
        EXPECT_TRUE(IsKind(found, part.kind)) << part.name;
        EXPECT_EQ(OwningWidget(found), stage) << part.name;
      }
      const auto* num = dynamic_cast<const engine::Text*>(engine::findByName(stage, "num"));
      // The label shows the running number. If the first page held 8 stages, "stage1" of the
      // second page would have to read "9".
      EXPECT_EQ(num->string(), std::to_string(stages));
    }
  }
  EXPECT_GT(pages, 1);
  EXPECT_GE(stages, 20);
  EXPECT_EQ(static_cast<size_t>(stages), Stages().size());
  // A drag settles on a page, and the pages fill the map exactly, so none is left half shown.
  const auto* view = dynamic_cast<const engine::ScrollView*>(map);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isPagingEnabled());
  // Compared exactly, with no tolerance: a view 700 wide with 3 pages needs an inner width of
  // 2100.
  EXPECT_EQ(view->innerContainerSize().width, view->contentSize().width * pages);
}

TEST_F(LayoutContent, EveryTipHasItsArrowAndTheHotAreasItWaitsFor) {
  RefPtr<Widget> tips = Load("GuidTips");
  ASSERT_TRUE(tips);
  // The tips that continue on any touch, or whose area the guide places by the coin.
  const std::set<std::string> anyTouch = {"IntroMoney", "IntroRip", "IntroSpawn", "pickMoney"};
  for (const char* name : kTips) {
    SCOPED_TRACE(name);
    const RefPtr<Node>* tip = nullptr;
    // A local copy that must outlive the search, because `tip` points at an element of it and is
    // used until the end of the round.
    const std::vector<RefPtr<Node>> children = tips->children();
    for (const RefPtr<Node>& child : children) {
      // Only direct children of the root are considered, which proves the tip's place as well as
      // its presence.
      if (child->name() == name) tip = &child;
    }
    ASSERT_NE(tip, nullptr);
    int arrows = 0;
    int areas = 0;
    for (const RefPtr<Node>& child : (*tip)->children()) {
      // Adds 1 for a tag in the arrow range and 0 otherwise; the conditional is evaluated before
      // the addition.
      arrows += child->tag() >= kArrowFirstTag && child->tag() <= kArrowLastTag ? 1 : 0;
      if (child->tag() != kHotAreaTag) continue;
      ++areas;
      EXPECT_GE(child->boundingBox().size.width, kMinTouch) << child->name();
      EXPECT_GE(child->boundingBox().size.height, kMinTouch) << child->name();
    }
    EXPECT_GE(arrows, 1);
    // Two truth values must agree. "CreateUnit1" is not in the set, so it needs at least one area;
    // "IntroRip" is, so it must have none.
    EXPECT_EQ(areas > 0, anyTouch.count(name) == 0);
  }
  for (const char* part : {"arrowPos", "descPart"}) {
    const Node* found = engine::findByName(tips.get(), part);
    ASSERT_NE(found, nullptr) << part;
    // Compares the immediate parent, without skipping plain nodes as OwningWidget would.
    EXPECT_EQ(found->parent()->name(), "pickMoney") << part;
  }
}

TEST_F(LayoutContent, TheHotAreasOfTheTipsCoverWhatTheyTeach) {
  RefPtr<Widget> hud = Load("BattleWnd");
  RefPtr<Widget> tips = Load("GuidTips");
  ASSERT_TRUE(hud);
  ASSERT_TRUE(tips);
  // Two cards, cloned into the list as the HUD builds them.
  auto* list = dynamic_cast<engine::ListView*>(engine::findByName(hud.get(), "unitListView"));
  ASSERT_NE(list, nullptr);
  // The model has to be set before the default items are pushed, since they are made from it.
  list->setModel(
      RefPtr<Widget>(dynamic_cast<Widget*>(engine::findByName(hud.get(), "unitTemplate"))));
  // Two are enough because the cases below point at items 0 and 1.
  for (int i = 0; i < 2; ++i) ASSERT_NE(list->pushBackDefaultItem(), nullptr);
  // Half the size in the node's own space, turned into world coordinates: a node 80 by 100 is
  // measured at its local point (40, 50). This makes targets at different depths of the HUD
  // comparable with the areas.
  const auto centre = [](const Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  };
  struct Case {
    const char* tip;
    const Node* target;
  };
  const auto widget = [&](const char* name) { return engine::findByName(hud.get(), name); };
  for (const Case& c :
       {Case{"CreateUnit1", list->item(0)}, Case{"CreateUnit2", widget("unitPos6")},
        Case{"CreateUnit3", list->item(1)}, Case{"CreateUnit4", widget("unitPos7")},
        Case{"DestroyUnit1", widget("btnUnitDis")}, Case{"DestroyUnit2", widget("unitPos4")},
        Case{"SlidUnit", list}, Case{"reload", widget("unitPos5")}}) {
    SCOPED_TRACE(c.tip);
    // Catches a name the HUD lacks or a card missing from the list before its centre is taken.
    ASSERT_NE(c.target, nullptr);
    const Node* tip = engine::findByName(tips.get(), c.tip);
    ASSERT_NE(tip, nullptr);
    bool covered = false;
    for (const RefPtr<Node>& child : tip->children()) {
      // The guide takes an area's box in the tip, which lies over the screen at the origin.
      covered = covered ||
                (child->tag() == kHotAreaTag && child->boundingBox().contains(centre(c.target)));
    }
    EXPECT_TRUE(covered);
  }
}

TEST_F(LayoutContent, EveryImageTheLayoutsOrTheGameNameIsShipped) {
  // Paths written out here are added to those read from the layouts. The set merges repeats, so a
  // picture shared by several windows is checked once.
  std::set<std::string> images = {"Image/Logo/bg.png",         "Image/Logo/actor.png",
                                  "UI/BattleWnd/unitDis.png",  "UI/BattleWnd/unitDisCancel.png",
                                  "UI/Common/btnSound.png",    "UI/Common/btnSoundClose.png",
                                  "UI/ResultWnd/winTitle.png", "UI/ResultWnd/loseTitle.png"};
  // Unit pictures go by the upgrade record's icon, which is the unit's type: 1-16.
  for (int i = 1; i <= 16; ++i)
    images.insert("UI/BattleWnd/unit/unit" + std::to_string(i) + ".png");
  for (int i = 1; i <= 3; ++i) {
    // The zeros are part of the file name: stageStar0001.png to stageStar0003.png.
    images.insert("UI/MainWnd/stageStar000" + std::to_string(i) + ".png");
    images.insert("UI/AdWnd/ad" + std::to_string(i) + ".png");
  }
  std::vector<std::string> layouts(std::begin(kWindows), std::end(kWindows));
  // The tips layout is added here because it is not a window and has no entry in WidgetsOf.
  layouts.push_back("GuidTips");
  for (const std::string& layout : layouts) {
    RefPtr<Widget> root = Load(layout);
    ASSERT_TRUE(root) << layout;
    const std::set<std::string> named = ImagesOf(*root);
    // A layout that yields no image would otherwise pass with nothing checked.
    EXPECT_FALSE(named.empty()) << layout;
    images.insert(named.begin(), named.end());
  }
  for (const std::string& image : images) EXPECT_TRUE(Shipped(image)) << image;
}

TEST_F(LayoutContent, TouchTargetsAreLargeEnoughAndTextsUseTheGameFont) {
  for (const char* window : kWindows) {
    RefPtr<Widget> root = Load(window);
    ASSERT_TRUE(root) << window;
    std::vector<const Node*> nodes;
    Walk(*root, nodes);
    for (const Node* node : nodes) {
      const auto* widget = dynamic_cast<const Widget*>(node);
      // Buttons count even while their touch is switched off; other widgets count only when it is
      // on.
      if (widget != nullptr &&
          (widget->isTouchEnabled() || dynamic_cast<const engine::Button*>(node) != nullptr)) {
        // Uses the node's own scale, not that of its parents: 96 wide at 0.5 gives 48 and passes,
        // 80 at 0.5 gives 40 and fails. A negative scale gives a negative size and fails too.
        EXPECT_GE(node->contentSize().width * node->scaleX(), kMinTouch)
            << window << " " << node->name();
        EXPECT_GE(node->contentSize().height * node->scaleY(), kMinTouch)
            << window << " " << node->name();
      }
      if (const auto* text = dynamic_cast<const engine::Text*>(node)) {
        // A text without a font file fails as well, since the path is then the assets folder.
        EXPECT_TRUE(Shipped(text->fontFile())) << window << " " << node->name();
        EXPECT_NE(text->label(), nullptr) << window << " " << node->name();
      }
    }
  }
}

}  // namespace
