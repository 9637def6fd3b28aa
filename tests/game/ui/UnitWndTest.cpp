/*
 * Plays the roster window as a player would: the game is started, gold is set, the roster is
 * opened from the map and its row buttons are tapped. The results are read back from the saved
 * roster and gold as well as from the row widgets, so the tests cover both the change and its
 * display. Row numbers match positions in the saved roster, and an upgrade or evolution replaces
 * the unit id at that position.
 */
#include "ui/UnitWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ui/MenuTest.h"
#include "ui/MainWnd.h"

namespace {

// A new player's roster holds the open Rifleman (1000) and Gatling Gunner (2000) lines, each
// 120 gold to upgrade, and six locked lines; 1004 ends the Rifleman chain and evolves to 1100.
class UnitWndTest : public menutest::MenuTest {
 protected:
  // The roster opened from the map through its button.
  UnitWnd* OpenRoster() {
    Tap(WndBase::GetWidgetByName(Shown<MainWnd>(), "btnUnit"));
    return Shown<UnitWnd>();
  }
  // Asked of the save data again on each call, so a check after a tap sees the replaced id.
  static const std::vector<int>& Roster() { return SaveDataCenter::GetInstance()->GetUnit(); }
  static const sUnitUpgradeInfo& Record(int id) {
    // Dereferenced unchecked, so the id must have a record in the loaded config.
    return *DataCenter::GetInstance()->GetUnitUpgradeInfo(id);
  }
  static void Replace(int from, int to) {
    // A failed ASSERT in a helper leaves the helper but not the calling test, which would go on
    // with the old roster.
    ASSERT_TRUE(SaveDataCenter::GetInstance()->ReplaceUnit(from, to));
  }
};

TEST_F(UnitWndTest, OpenLinesShowTheirUnitAndLockedLinesTheirLock) {
  StartGame();
  SetGold(1000);
  UnitWnd* roster = OpenRoster();
  ASSERT_NE(roster, nullptr);
  ASSERT_EQ(roster->GetRows().size(), 8u);
  for (size_t row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    const UnitWnd::sSingleInfo& info = roster->GetRows()[row];
    const sUnitUpgradeInfo& record = Record(Roster()[row]);
    const bool open = row < 2;
    EXPECT_TRUE(info.item->isVisible());
    EXPECT_EQ(info.nameText->string(), record.name);
    EXPECT_EQ(info.descText->isVisible(), open);
    EXPECT_EQ(info.desc1Text->isVisible(), !open);
    EXPECT_EQ((open ? info.descText : info.desc1Text)->string(), record.desc);
    EXPECT_EQ(info.lockImage->isVisible(), !open);
    EXPECT_EQ(info.previewHolder->childCount(), open ? 1u : 0u);
    // A locked row has no preview to index, so the choice falls back to the expected value and the
    // check has an effect for open rows alone.
    EXPECT_FLOAT_EQ(open ? info.previewHolder->children()[0]->scaleX() : 0.7f, 0.7f);
    EXPECT_FALSE(info.evolutionButton->isVisible());
    EXPECT_EQ(info.upgradeFlag->isVisible(), open);
  }
  // A locked line's buttons do nothing, whatever the gold.
  const UnitWnd::sSingleInfo& locked = roster->GetRows()[2];
  Tap(locked.upgradeButton);
  // Called directly with the row number, since the evolution button is hidden and the handler
  // itself has to refuse a locked line.
  roster->OnEvolutionClick(2);
  EXPECT_EQ(Roster()[2], 3000);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 1000);
  Tap(WndBase::GetWidgetByName(roster, "btnClose"));
  EXPECT_FALSE(roster->isVisible());
}

TEST_F(UnitWndTest, AnUpgradeWithGoldExactlyTheCostLeavesNoneAndPutsOutTheMapsFlag) {
  StartGame();
  SetGold(120);
  const MainWnd* map = Shown<MainWnd>();
  ASSERT_TRUE(map->GetUnitFlag()->isVisible());
  UnitWnd* roster = OpenRoster();
  ASSERT_NE(roster, nullptr);
  Tap(roster->GetRows()[0].upgradeButton);
  EXPECT_EQ(Roster()[0], 1001);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 0);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(false)->money, 0);
  // The map is not reopened in between, so spending in the roster must reach the map's flag while
  // the roster is still up.
  EXPECT_FALSE(map->GetUnitFlag()->isVisible());
  // With no gold left, the second open line, which was not touched, must lose its flag too.
  for (const UnitWnd::sSingleInfo& info : roster->GetRows()) {
    EXPECT_FALSE(info.upgradeFlag->isVisible());
  }
  EXPECT_EQ(roster->GetRows()[0].descText->string(), Record(1001).desc);
  // The stored roster has the new level at the next start.
  ResetAll();
  StartGame();
  EXPECT_EQ(Roster()[0], 1001);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 0);
}

TEST_F(UnitWndTest, ASecondTapDuringTheUpgradesPulseSpendsOnce) {
  StartGame();
  SetGold(1000);
  UnitWnd* roster = OpenRoster();
  ASSERT_NE(roster, nullptr);
  engine::Button* upgrade = roster->GetRows()[0].upgradeButton;
  Tap(upgrade);
  // No frame passes between the two taps, so this one falls inside the pulse and is ignored: 1000
  // - 120 = 880.
  Tap(upgrade);
  EXPECT_EQ(Roster()[0], 1001);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 880);
  Play(30);
  Tap(upgrade);
  EXPECT_EQ(Roster()[0], 1002);
  // The price is taken from the record being left, 1001, not from 1002, which is reached.
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 880 - Record(1001).cost);
}

TEST_F(UnitWndTest, TheEndOfAChainEvolvesForFreeAndTheListOpensOnTheFirstUpgradableRow) {
  StartGame();
  Replace(1000, 1004);
  // With rows 0 and 1 past their upgrades and row 2 locked, row 3 is the first that can be
  // upgraded; moving it from 4000 to 4001 opens that line.
  Replace(2000, 2004);
  Replace(4000, 4001);
  SetGold(100'000);
  UnitWnd* roster = OpenRoster();
  ASSERT_NE(roster, nullptr);
  const UnitWnd::sSingleInfo& top = roster->GetRows()[0];
  EXPECT_FALSE(top.upgradeButton->isEnabled());
  EXPECT_FALSE(top.upgradeFlag->isVisible());
  EXPECT_TRUE(top.evolutionButton->isVisible());
  EXPECT_TRUE(roster->GetRows()[3].upgradeFlag->isVisible());
  // The first upgradable row (the Sniper's) is brought to the middle of the list.
  const engine::ListView* list = roster->GetListView();
  const float middle = list->convertToWorldSpace({list->contentSize().width / 2, 0}).x;
  EXPECT_GT(list->percentHorizontal(), 0);
  // The row's own origin is compared with the list's middle in world space, within half a unit.
  EXPECT_NEAR(roster->GetRows()[3].item->convertToWorldSpace({0, 0}).x, middle, 0.5f);

  Tap(top.upgradeButton);
  EXPECT_EQ(Roster()[0], 1004);
  list = nullptr;
  // The list opened scrolled to row 3, so it goes back to its start before the button in row 0 is
  // tapped.
  roster->GetListView()->jumpToPercentHorizontal(0);
  Tap(top.evolutionButton);
  EXPECT_EQ(Roster()[0], 1100);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 100'000);
  // The row's widgets are refreshed in place, so the reference taken before the evolution shows
  // the new unit.
  EXPECT_EQ(top.nameText->string(), "Commando");
  EXPECT_FALSE(top.evolutionButton->isVisible());
  EXPECT_TRUE(top.upgradeButton->isEnabled());
}

}  // namespace
