/*
 * Fills a list with clones of a model widget and checks what the clones inherit, where the list
 * puts them and how they are removed. Each test starts from the TestWnd.csb layout, already in the
 * scene, with its hidden unitTemplate set as the model. Items come from pushBackDefaultItem, and
 * touches go through the dispatcher, so clones are tested the way a finger would reach them.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"

namespace engine {
namespace {

using testing::UiTest;
using Phases = std::vector<TouchPhase>;

class ListViewTest : public UiTest {
 protected:
  void SetUp() override {
    // The base call comes first because it sets the search path that the load below depends on.
    UiTest::SetUp();
    root_ = LayoutLoader::load("UI/TestWnd.csb");
    ASSERT_TRUE(root_);
    scene_->addChild(root_);
    list_ = findByName<ListView>(root_.get(), "unitListView");
    model_ = findByName<Widget>(root_.get(), "unitTemplate");
    ASSERT_NE(list_, nullptr);
    ASSERT_NE(model_, nullptr);
    list_->setModel(RefPtr<Widget>(model_));
  }

  // Owns the tree. The two raw pointers below point into it and stay valid only while it does.
  RefPtr<Widget> root_;
  ListView* list_ = nullptr;
  Widget* model_ = nullptr;
};

TEST_F(ListViewTest, ClonesOfTheModelKeepNamesAndSettingsButNotCallbacks) {
  Phases modelHeard, buyHeard;
  model_->setTouchCallback(recorder(modelHeard));
  findByName<Button>(model_, "btnBuy")->setTouchCallback(recorder(buyHeard));

  Widget* item = list_->pushBackDefaultItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name(), "unitTemplate");
  // The model is hidden and the clone copies that, so an item must be made visible before it can
  // be tapped.
  EXPECT_FALSE(item->isVisible());
  EXPECT_TRUE(item->isTouchEnabled());
  EXPECT_EQ(item->contentSize(), Size(60, 80));
  auto* buy = findByName<Button>(item, "btnBuy");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->tag(), 7);
  EXPECT_EQ(buy->normalImage(), "UI/Test/btn.png");
  EXPECT_EQ(buy->position(), Vec2(30, 10));
  auto* pic = findByName<ImageView>(item, "unitPic");
  ASSERT_NE(pic, nullptr);
  // Both show the very same texture object: cloning doesn't load the image again.
  EXPECT_EQ(pic->texture(), findByName<ImageView>(model_, "unitPic")->texture());

  // The clone answers its own callbacks only.
  item->setVisible(true);
  Phases itemHeard;
  item->setTouchCallback(recorder(itemHeard));
  const Vec2 buyAt = buy->convertToWorldSpace({20, 10});
  // This tap lands on the clone's button, which has no callback yet. The button still takes the
  // touch, so the item hears only the second tap, one Began and one Ended.
  tap(buyAt);
  const Vec2 itemAt = item->convertToWorldSpace({30, 60});
  tap(itemAt);
  EXPECT_TRUE(modelHeard.empty());
  EXPECT_TRUE(buyHeard.empty());
  EXPECT_EQ(itemHeard, (Phases{TouchPhase::Began, TouchPhase::Ended}));

  Phases cloneBuyHeard;
  buy->setTouchCallback(recorder(cloneBuyHeard));
  tap(buyAt);
  EXPECT_EQ(cloneBuyHeard, (Phases{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(ListViewTest, LaysItsItemsOutInOrderAlongItsDirection) {
  for (int i = 0; i < 4; ++i) list_->pushBackDefaultItem()->setTag(i);
  ASSERT_EQ(list_->itemCount(), 4u);
  // 60-wide items 10 apart on a 100-high row: left edges at 0, 70, 140, 210.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list_->item(i)->tag(), static_cast<int>(i));
    // The row is centred across the list: (100 - 80) / 2 leaves 10 below each item.
    EXPECT_EQ(list_->item(i)->position(), Vec2(70.0f * i, 10)) << i;
  }
  // Four widths of 60 and three gaps of 10 make 270.
  EXPECT_EQ(list_->innerContainerSize(), Size(270, 100));
  EXPECT_EQ(list_->item(4), nullptr);

  // A column of the same items from the top of 350 units: bottom edges at 270, 180, 90, 0.
  list_->setDirection(ScrollDirection::Vertical);
  // Changing the direction lays out the existing items again: four heights of 80 and three gaps of
  // 10 make 350.
  EXPECT_EQ(list_->innerContainerSize(), Size(200, 350));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list_->item(i)->position(), Vec2(70, 270 - 90.0f * i)) << i;
  }
  // The column starts at its top.
  EXPECT_EQ(list_->innerContainerPosition(), Vec2(0, -250));
}

TEST_F(ListViewTest, RemovesItems) {
  for (int i = 0; i < 3; ++i) list_->pushBackDefaultItem()->setTag(i);
  list_->removeItem(1);
  ASSERT_EQ(list_->itemCount(), 2u);
  EXPECT_EQ(list_->item(1)->tag(), 2);
  // The last item moves up into the gap, from x 140 to 70.
  EXPECT_EQ(list_->item(1)->position(), Vec2(70, 10));
  list_->removeAllItems();
  EXPECT_EQ(list_->itemCount(), 0u);
  // An empty list keeps its inner container at the size of the view instead of shrinking it to
  // nothing.
  EXPECT_EQ(list_->innerContainerSize(), Size(200, 100));
  EXPECT_NE(findByName(root_.get(), "unitTemplate"), nullptr);
}

TEST_F(ListViewTest, AnItemMayEmptyTheListFromItsOwnHandler) {
  Widget* item = list_->pushBackDefaultItem();
  item->setVisible(true);
  int ended = 0;
  // The handler removes the very item whose callback is running, so both the item and the callback
  // must survive until the dispatch is over.
  item->setTouchCallback([this, &ended](Widget&, TouchPhase phase) {
    if (phase != TouchPhase::Ended) return;
    ++ended;
    list_->removeAllItems();
  });
  tap(item->convertToWorldSpace({30, 60}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(list_->itemCount(), 0u);
}

TEST_F(ListViewTest, WithoutAModelMakesNoDefaultItem) {
  list_->setModel(nullptr);
  EXPECT_EQ(list_->pushBackDefaultItem(), nullptr);
  EXPECT_EQ(list_->itemCount(), 0u);
}

}  // namespace
}  // namespace engine
