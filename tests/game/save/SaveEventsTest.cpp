// One game event, one transaction: what lands together, what a refusal leaves, what is announced.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "game/save/SaveTestSupport.h"
#include "save/SaveDataCenter.h"
#include "support/OrdinaryUser.h"

namespace {

using engine::SettingsStore;
using save::testing::EventCounter;
using save::testing::SaveStore;

// Everything a game event can change, to compare before and after.
struct Progress {
  int money, maxStage, items, itemLevel, lives, refill;
  std::vector<int> units;
  std::map<int, int> stars;

  static Progress Of(SaveDataCenter* center) {
    // Reads the working copy as it stands: asking with false would rebuild it first and hide a
    // change left behind by a refused event.
    const sGlobalData* block = center->GetGlobalData(true);
    std::map<int, int> stars;
    // Eight stages cover those that the tests in this suite give stars to.
    for (int stage = 0; stage < 8; ++stage) {
      if (center->GetStageStar(stage) > 0) stars[stage] = center->GetStageStar(stage);
    }
    // The values fill the fields in the order of their declaration. The first six are all ints, so
    // two swapped entries would still compile.
    return {
        block->money,         block->maxStageIndex,   block->itemNum[1], block->itemUpgradeID[1],
        block->energyUnitNum, block->refillBeginTime, center->GetUnit(), stars};
  }
  bool operator==(const Progress& other) const {
    return money == other.money && maxStage == other.maxStage && items == other.items &&
           itemLevel == other.itemLevel && lives == other.lives && refill == other.refill &&
           units == other.units && stars == other.stars;
  }
};

void GiveGold(SaveDataCenter* center, int money) {
  // Starts from the stored block, so that only the gold differs when it is saved.
  sGlobalData* block = center->GetGlobalData(false);
  block->money = money;
  ASSERT_TRUE(center->SaveGlobalData(block));
}

TEST(SaveEvents, AWinLandsWholeAndIsAnnouncedOnce) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  ASSERT_TRUE(center->SetStageStar(0, 1));
  EventCounter changed("EVENT_GLOBALDATA_CHANGE");
  EventCounter replaced("replaceUnit");

  // The values are the stage, its stars, the prize, and the unit id to replace with its successor.
  // The stage's single star from before rises to three.
  ASSERT_TRUE(center->RecordWin({0, 3, 150, 3000, 3001}));
  EXPECT_EQ(changed.count, 2) << "the next stage and the prize";
  EXPECT_EQ(replaced.count, 1);
  // The event carries the roster position, and 3000 stands at index 2.
  EXPECT_EQ(replaced.last, 2);
  // A unit the roster does not hold unlocks nothing; the rest of the win still lands.
  ASSERT_TRUE(center->RecordWin({1, 2, 80, 9999, 10000}));
  EXPECT_EQ(replaced.count, 1);

  center = store.Restart();
  // Winning a stage opens the one after it, so a win of stage 1 leaves 2.
  EXPECT_EQ(center->GetMaxStageIndex(), 2);
  EXPECT_EQ(center->GetStageStar(0), 3);
  EXPECT_EQ(center->GetStageStar(1), 2);
  // 150 from the first win and 80 from the second; the missing unit did not cost the prize.
  EXPECT_EQ(center->GetMoney(), 230);
  EXPECT_EQ(center->GetUnit()[2], 3001);
}

TEST(SaveEvents, PurchasesPayOnlyWhatTheGoldAllows) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  GiveGold(center, 100);
  // The lambdas capture nothing, so they convert to plain function pointers and get the instance
  // as an argument.
  struct Purchase {
    const char* name;
    bool (*buy)(SaveDataCenter*);
    bool bought;
    int moneyAfter;
  };
  // The purchases run in this order on one purse: 100 gold, less 60 is 40, less 40 is 0. Each
  // refusal has one cause: the unknown line and the negative price are within the gold, and the
  // item past the last is free, so its index alone refuses it.
  const Purchase purchases[] = {
      {"a line upgrade for more than the gold",
       [](SaveDataCenter* c) { return c->BuyUnitUpgrade(2000, 2001, 101); }, false, 100},
      {"an upgrade of a line the roster lacks",
       [](SaveDataCenter* c) { return c->BuyUnitUpgrade(2500, 2501, 10); }, false, 100},
      {"a negative price", [](SaveDataCenter* c) { return c->BuyUnitUpgrade(2000, 2001, -5); },
       false, 100},
      {"a line upgrade for part of the gold",
       [](SaveDataCenter* c) { return c->BuyUnitUpgrade(2000, 2001, 60); }, true, 40},
      {"an item past the last", [](SaveDataCenter* c) { return c->BuyItemUpgrade(3, 4001, 0); },
       false, 40},
      {"an item upgrade for all the gold",
       [](SaveDataCenter* c) { return c->BuyItemUpgrade(1, 2001, 40); }, true, 0},
      {"an item upgrade with nothing left",
       [](SaveDataCenter* c) { return c->BuyItemUpgrade(1, 2002, 1); }, false, 0},
  };
  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.name);
    // Taken anew for each purchase, since the successful ones change what a later refusal must
    // leave alone.
    const Progress before = Progress::Of(center);
    EXPECT_EQ(p.buy(center), p.bought);
    EXPECT_EQ(center->GetMoney(), p.moneyAfter);
    if (!p.bought) {
      EXPECT_TRUE(Progress::Of(center) == before);
    }
  }
  ASSERT_TRUE(center->SaveEnergy(7, 1234));

  center = store.Restart();
  EXPECT_EQ(center->GetMoney(), 0);
  EXPECT_EQ(center->GetUnit()[1], 2001);
  EXPECT_EQ(center->GetGlobalData(true)->itemUpgradeID[1], 2001);
  EXPECT_EQ(center->GetGlobalData(true)->energyUnitNum, 7);
  EXPECT_EQ(center->GetGlobalData(true)->refillBeginTime, 1234);
}

TEST(SaveEvents, AnEventThatGivesUpLeavesNoTrace) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  GiveGold(center, 500);
  const Progress before = Progress::Of(center);
  EventCounter changed("EVENT_GLOBALDATA_CHANGE");
  EventCounter replaced("replaceUnit");

  ::testing::internal::CaptureStderr();
  // The result is turned round on purpose: when all three changes succeed the function returns
  // false and the transaction gives up. If one of them failed, it would return true, and the check
  // for false would catch that.
  EXPECT_FALSE(center->RunTransaction([center] {
    const bool saved = center->SetMaxStageIndex(3) && center->ReplaceUnit(1000, 1001) &&
                       center->SetStageStar(2, 3);
    return !saved;
  }));
  // An inner event that gives up takes the outer one with it.
  EXPECT_FALSE(center->RunTransaction([center] {
    // The outer function itself returns true here, as its star was accepted and the inner event
    // gave up. RunTransaction must still return false and take the star back.
    const bool star = center->SetStageStar(4, 1);
    const bool inner =
        center->RunTransaction([center] { return !center->ReplaceUnit(2000, 2001); });
    return star && !inner;
  }));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "giving up is no failure to report";
  EXPECT_TRUE(Progress::Of(center) == before);
  // Both kinds of event were due inside the transactions, yet none was sent: listeners hear of a
  // change only once it has landed.
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(replaced.count, 0);

  // The same nesting with both levels succeeding lands as one, and each event is sent once.
  EXPECT_TRUE(center->RunTransaction([center] {
    return center->SetMaxStageIndex(3) &&
           center->RunTransaction([center] { return center->ReplaceUnit(1000, 1001); });
  }));
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(replaced.count, 1);
  center = store.Restart();
  EXPECT_EQ(center->GetMaxStageIndex(), 3);
  EXPECT_EQ(center->GetUnit()[0], 1001);
  EXPECT_EQ(center->GetStageStar(2), 0);
}

TEST(SaveEvents, RefusedWritesLeaveTheProgressAsStored) {
  SaveStore store(true);
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  GiveGold(center, 500);
  ASSERT_TRUE(center->SetStageStar(0, 2));
  const Progress before = Progress::Of(center);
  EventCounter changed("EVENT_GLOBALDATA_CHANGE");
  EventCounter replaced("replaceUnit");
  // The gold and the star above have to be stored first, because from here until the release no
  // save goes through.
  ASSERT_TRUE(store.Rival().hold());

  struct Refusal {
    const char* name;
    bool (*change)(SaveDataCenter*);
  };
  const Refusal refusals[] = {
      {"a win",
       [](SaveDataCenter* c) {
         return c->RecordWin({0, 3, 100, 1000, 1001});
       }},
      {"a line upgrade", [](SaveDataCenter* c) { return c->BuyUnitUpgrade(1000, 1001, 10); }},
      {"an item upgrade", [](SaveDataCenter* c) { return c->BuyItemUpgrade(0, 1001, 10); }},
      {"lives", [](SaveDataCenter* c) { return c->SaveEnergy(3, 99); }},
      {"the next stage", [](SaveDataCenter* c) { return c->SetMaxStageIndex(5); }},
      {"stars", [](SaveDataCenter* c) { return c->SetStageStar(0, 3); }},
      {"a roster change", [](SaveDataCenter* c) { return c->ReplaceUnit(1000, 1001); }},
      {"a progress reset", [](SaveDataCenter* c) { return c->ResetProgress(); }},
      {"the working copy",
       [](SaveDataCenter* c) {
         // The working copy is already changed when the save is refused, so the comparison below
         // also shows that it is put back to 500.
         c->GetGlobalData(true)->money = 9;
         return c->SaveGlobalData(c->GetGlobalData(true));
       }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(r.change(center));
    // The log is captured for each case separately, so each refusal must give its own warning with
    // the path of the file.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("W/SaveData: progress not saved: " + store.File()), std::string::npos)
        << log;
    EXPECT_TRUE(Progress::Of(center) == before);
    // The snapshot covers the working copy; this asks for the stored block as well, which must not
    // have run ahead of the file.
    EXPECT_EQ(center->GetGlobalData(false)->money, 500);
  }
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(replaced.count, 0);

  store.Rival().release();
  // The very win that was refused first now goes through, 500 and 100 making 600, so no refusal
  // left the store stuck.
  EXPECT_TRUE(center->RecordWin({0, 3, 100, 1000, 1001}));
  center = store.Restart();
  EXPECT_EQ(center->GetMoney(), 600);
  EXPECT_EQ(center->GetStageStar(0), 3);
  EXPECT_EQ(center->GetUnit()[0], 1001);
}

TEST(SaveEvents, AReadOnlyFileIsPlayedFromAndLeftUntouched) {
  SaveStore store;
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  // The roster holds no unit with id 0, so these wins unlock nothing.
  ASSERT_TRUE(center->RecordWin({0, 2, 120, 0, 0}));
  const Progress stored = Progress::Of(center);
  // The file is closed before its mode changes, so that the next Open meets it as read-only.
  store.Close();
  std::filesystem::permissions(store.File(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  {
    // Root is not held back by permission bits, so the test needs an ordinary user for the mode to
    // count. The object lasts to the end of the block, and the store is closed before that.
    engine::testing::OrdinaryUser user;
    ASSERT_TRUE(user.active());
    center = store.Open();
    EXPECT_EQ(SettingsStore::shared().keeping(), engine::SettingsKeeping::MemoryCopy);
    EXPECT_TRUE(Progress::Of(center) == stored);
    EXPECT_TRUE(center->RecordWin({1, 3, 200, 0, 0})) << "the game plays on in memory";
    // 120 stored and 200 won in memory make 320.
    EXPECT_EQ(center->GetMoney(), 320);
    center = store.Restart();
    // The second win lived only in memory, so opening the file again brings back the first win
    // alone.
    EXPECT_TRUE(Progress::Of(center) == stored);
    store.Close();
  }
}

}  // namespace
