/*
 * Plays the item window as a player does and checks its names, texts, buttons and flags against
 * the item records and the saved data. A test starts the game, puts gold or levels into the save,
 * and only then opens the window with the map's button, so that the window is filled from the
 * prepared state. Purchases are judged by the stored block as well as by what the window shows.
 */
#include "ui/ItemWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/ui/MenuTest.h"
#include "ui/MainWnd.h"

namespace {

// The shipped items climb 1000-1004, 2000-2004 and 3000-3004; each first upgrade costs 300.
class ItemWndTest : public menutest::MenuTest {
 protected:
  // Needs the map on the canvas, so StartGame() has to come first. Gives null when the tap brought
  // up no window, which the callers assert.
  ItemWnd* OpenItems() {
    Tap(WndBase::GetWidgetByName(Shown<MainWnd>(), "btnItem"));
    return Shown<ItemWnd>();
  }
  // Asks for the block at each call, so a check after a tap reads the values as they stand then.
  static const sGlobalData& Stored() {
    return *SaveDataCenter::GetInstance()->GetGlobalData(false);
  }
};

TEST_F(ItemWndTest, ANewPlayerSeesTheFirstLevelsAndThreeOfEach) {
  StartGame();
  ItemWnd* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const int levels[] = {1000, 2000, 3000};
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    const ItemWnd::sItemWidgets& widgets = items->GetItems()[static_cast<size_t>(item)];
    const sItemUpgradeInfo* record = DataCenter::GetInstance()->GetItemUpgradeInfo(levels[item]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(widgets.name->string(), record->name);
    std::string desc = record->desc;
    // The records write a line break as '|' and the window shows a real one, so the expected text
    // is converted before it is compared.
    std::replace(desc.begin(), desc.end(), '|', '\n');
    EXPECT_EQ(widgets.desc->string(), desc);
    // Keeps the comparison meaningful: without a '|' in the record the conversion would go
    // untested.
    EXPECT_NE(desc.find('\n'), std::string::npos);
    EXPECT_EQ(widgets.num->string(), "3");
    EXPECT_TRUE(widgets.upgradeButton->isEnabled());
    EXPECT_FALSE(widgets.upgradeFlag->isVisible());
  }
  Tap(WndBase::GetWidgetByName(items, "btnClose"));
  EXPECT_FALSE(items->isVisible());
}

TEST_F(ItemWndTest, AnUpgradeWithGoldExactlyTheCostLeavesNoneAndPutsOutEveryFlag) {
  StartGame();
  SetGold(300);
  const MainWnd* map = Shown<MainWnd>();
  ASSERT_TRUE(map->GetItemFlag()->isVisible());
  ItemWnd* items = OpenItems();
  ASSERT_NE(items, nullptr);
  for (const ItemWnd::sItemWidgets& widgets : items->GetItems()) {
    EXPECT_TRUE(widgets.upgradeFlag->isVisible());
  }
  // Any one purchase uses up the gold: 300 - 300 = 0, so the flags of the two items not bought
  // must go out as well.
  Tap(items->GetItems()[1].upgradeButton);
  EXPECT_EQ(Stored().money, 0);
  EXPECT_EQ(Stored().itemUpgradeID[1], 2001);
  EXPECT_EQ(Stored().itemUpgradeID[0], 1000);
  EXPECT_EQ(items->GetItems()[1].name->string(), "Freeze Lv.2");
  for (const ItemWnd::sItemWidgets& widgets : items->GetItems()) {
    EXPECT_FALSE(widgets.upgradeFlag->isVisible());
  }
  EXPECT_FALSE(map->GetItemFlag()->isVisible());
}

TEST_F(ItemWndTest, ASecondTapDuringTheUpgradesPulseSpendsOnce) {
  StartGame();
  // Enough for a second purchase, so only the running pulse can refuse the second tap: 900 - 300 =
  // 600.
  SetGold(900);
  ItemWnd* items = OpenItems();
  ASSERT_NE(items, nullptr);
  engine::Button* upgrade = items->GetItems()[0].upgradeButton;
  Tap(upgrade);
  Tap(upgrade);
  EXPECT_EQ(Stored().itemUpgradeID[0], 1001);
  EXPECT_EQ(Stored().money, 600);
  // Half a second, after which the button answers again. The second level costs 600, which takes
  // the gold from 600 to 0.
  Play(30);
  Tap(upgrade);
  EXPECT_EQ(Stored().itemUpgradeID[0], 1002);
  EXPECT_EQ(Stored().money, 0);
}

TEST_F(ItemWndTest, AtTheEndOfAChainTheButtonIsOffWhateverTheGold) {
  StartGame();
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  sGlobalData* block = save->GetGlobalData(false);
  // 3004 ends its chain. It is saved before the window opens, with plenty of gold, so that a lack
  // of gold cannot be what turns the button off.
  block->itemUpgradeID[2] = 3004;
  block->money = 100'000;
  ASSERT_TRUE(save->SaveGlobalData(block));
  ItemWnd* items = OpenItems();
  ASSERT_NE(items, nullptr);
  const ItemWnd::sItemWidgets& rocket = items->GetItems()[2];
  EXPECT_FALSE(rocket.upgradeButton->isEnabled());
  EXPECT_FALSE(rocket.upgradeFlag->isVisible());
  EXPECT_EQ(rocket.name->string(), "Rocket Lv.5");
  Tap(rocket.upgradeButton);
  EXPECT_EQ(Stored().itemUpgradeID[2], 3004);
  EXPECT_EQ(Stored().money, 100'000);
}

}  // namespace
