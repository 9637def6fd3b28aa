/*
 * Checks the lives a player spends and gets back over time, at most 8, one for each 300 seconds.
 * Spending stores the new count and begin time through the save data; a scheduler step then turns
 * the time since the begin into lives. The remaining times are worked out from the clock when
 * asked, so they can change between steps while the count does not. The tests move a fake clock,
 * run steps and compare the running values with the stored ones.
 */
#include "save/EnergyManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/base/Clock.h"
#include "engine/core/Core.h"
#include "engine/io/SettingsStore.h"
#include "engine/schedule/Scheduler.h"
#include "game/save/SaveTestSupport.h"
#include "save/SaveDataCenter.h"

namespace {

// Seconds, high enough to be realistic and still below the largest int, 2147483647, so later times
// fit.
constexpr int kStart = 1'800'000'000;

// Lives on a settings store in memory and a clock the test sets; Restart() starts the save data
// and the lives again on the same store, as the next start of the game does.
class EnergyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Core::reset();
    // The store and the clock must be in place before Restart(), which loads the save data and
    // starts the lives from them.
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    engine::Clock::setSource([this] { return now_; });
    Restart();
  }
  void TearDown() override {
    EnergyManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    // The source captures this fixture, so it must be gone before the fixture is.
    engine::Clock::setSource(nullptr);
    engine::SettingsStore::setShared(nullptr);
    engine::Core::reset();
  }

  // Save data comes up first because the lives start from it. The checks are EXPECT, as ASSERT
  // cannot be used in a function that returns a value.
  EnergyManager* Restart() {
    EnergyManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    EXPECT_TRUE(SaveDataCenter::GetInstance()->Create());
    EXPECT_TRUE(Energy()->Init());
    return Energy();
  }
  static EnergyManager* Energy() { return EnergyManager::GetInstance(); }
  // Stores lives and a begin time as a previous run (or damaged data) left them.
  static void Store(int lives, int begin) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* block = save->GetGlobalData(true);
    block->energyUnitNum = lives;
    block->refillBeginTime = begin;
    ASSERT_TRUE(save->SaveGlobalData(block));
  }
  static const sGlobalData& Stored() {
    return *SaveDataCenter::GetInstance()->GetGlobalData(false);
  }
  // One second of the game running: the scheduler's refill step.
  void Tick() {
    // The clock moves first, so the step already sees the new second.
    now_ += 1;
    engine::Core::instance().step(1.0f);
  }
  // Moves the clock without a step: remaining times follow at once, lives wait for the next
  // Tick().
  void At(int seconds) { now_ = seconds; }

  double now_ = kStart;
};

TEST_F(EnergyManagerTest, ANewPlayerStartsFullAndTheStepRunsEverySecond) {
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 8);
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 0);
  EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 0);
  EXPECT_EQ(Stored().energyUnitNum, 8);
  EXPECT_TRUE(
      engine::Core::instance().scheduler().isScheduled(Energy(), EnergyManager::s_szUpdateKey));
}

TEST_F(EnergyManagerTest, ASpendFromFullStartsThePeriodAndTheStepAfterItRefills) {
  ASSERT_TRUE(Energy()->UseEnergy(1));
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 7);
  EXPECT_EQ(Energy()->GetRefillBeginTime(), kStart);
  EXPECT_EQ(Stored().energyUnitNum, 7);
  EXPECT_EQ(Stored().refillBeginTime, kStart);
  // The tick makes it 299 seconds, one short of the period; the next tick completes the 300.
  At(kStart + 298);
  Tick();
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 1);
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 7);
  Tick();
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 8);
  EXPECT_EQ(Stored().energyUnitNum, 8);
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 0);
}

TEST_F(EnergyManagerTest, OneStepRefillsWhatTheTimeSinceTheBeginEarned) {
  const struct {
    int lives;
    int lives_after;
    int begin_after;  // relative to the stored begin
    int next_life;    // seconds after the step
  } cases[] = {
      {6, 8, 0, 0},      // two lives reach the maximum: the begin stays
      {3, 5, 600, 150},  // the part of a period already run keeps counting
      {7, 8, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lives);
    // The tick makes it 751 seconds since the begin, which is two whole periods and 151 seconds
    // over. From 3 lives that gives 5, and the begin moves on by 600.
    const int begin = kStart - 750;
    At(kStart);
    Store(c.lives, begin);
    Restart();
    Tick();
    // Takes back the tick's second, so 150 seconds of the new period have run and 150 remain.
    At(kStart);
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), c.lives_after);
    EXPECT_EQ(Energy()->GetRefillBeginTime(), begin + c.begin_after);
    EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), c.next_life);
    EXPECT_EQ(Stored().energyUnitNum, c.lives_after);
    EXPECT_EQ(Stored().refillBeginTime, begin + c.begin_after);
  }
}

TEST_F(EnergyManagerTest, ASpendDuringARefillRestartsThePeriod) {
  Store(7, kStart - 200);
  Restart();
  ASSERT_TRUE(Energy()->UseEnergy(1));
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 6);
  // The 200 seconds already run are lost: the wait is 300 again, not 100. With two lives missing,
  // the full wait is 600.
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 300);
  EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 600);
}

TEST_F(EnergyManagerTest, SpendingMoreThanIsLeftIsRefusedAndChangesNothing) {
  Store(0, kStart);
  Restart();
  EXPECT_FALSE(Energy()->UseEnergy(1));
  // Zero and negative amounts are refused as well; subtracting -2 would hand out lives.
  EXPECT_FALSE(Energy()->UseEnergy(0));
  EXPECT_FALSE(Energy()->UseEnergy(-2));
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 0);
  EXPECT_EQ(Energy()->GetRefillBeginTime(), kStart);
  At(kStart + 55);
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 245);
  // Eight missing lives take 2400 seconds, less the 55 already run: 2345.
  EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 8 * 300 - 55);
}

TEST_F(EnergyManagerTest, TimeThatPassedWhileClosedCountsAtTheNextStart) {
  ASSERT_TRUE(Energy()->UseEnergy(3));
  At(kStart + 650);
  Restart();
  // Starting up does not refill by itself; the lives earned while closed come with the first step.
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 5);
  Tick();
  // At 651 seconds two periods are complete, so 5 becomes 7. The 51 seconds over keep counting,
  // which leaves 249.
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 7);
  EXPECT_EQ(Energy()->GetRefillBeginTime(), kStart + 600);
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 249);
  At(kStart + 5000);
  Restart();
  Tick();
  // 4401 seconds since the moved begin would earn 14 lives, but one fills the last gap.
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 8);
}

TEST_F(EnergyManagerTest, AClockSetBackRestartsTheRunningPeriodInMemory) {
  ASSERT_TRUE(Energy()->UseEnergy(2));
  At(kStart - 1000);
  // The begin now lies in the future. The wait is shown as a full period rather than 300 plus the
  // 1000 seconds of the jump.
  EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 300);
  EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 600);
  Tick();
  // The step moves the begin to the current time, which is 999 seconds before kStart after the
  // tick.
  EXPECT_EQ(Energy()->GetRefillBeginTime(), kStart - 999);
  // The correction is not written out, so the store still has the begin of the spend.
  EXPECT_EQ(Stored().refillBeginTime, kStart);
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 6);
  // From the new time on the period runs as usual.
  At(kStart - 999 + 299);
  // This tick completes 300 seconds from the corrected begin.
  Tick();
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 7);
}

TEST_F(EnergyManagerTest, AClockFarAheadFillsTheLivesOnlyUpToTheMaximum) {
  ASSERT_TRUE(Energy()->UseEnergy(8));
  // Leaves room for the tick below the largest int. More than a million periods have passed, so
  // the cap has to hold against a huge earned count.
  At(INT_MAX - 10);
  Tick();
  EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 8);
  EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 0);
}

TEST_F(EnergyManagerTest, StoredValuesOutOfRangeStartSaneAndAreStored) {
  const struct {
    const char* what;
    int lives;
    int begin;
    int lives_after;
    int begin_after;
  } cases[] = {
      {"too many lives", 50, kStart - 10, 8, kStart - 10},
      {"lives below 0", -3, kStart - 10, 0, kStart - 10},
      {"a begin time in the future", 2, kStart + 100'000, 2, kStart},
      {"valid values stay", 5, kStart - 10, 5, kStart - 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    At(kStart);
    Store(c.lives, c.begin);
    // No step follows: starting up alone corrects the values and stores them. Lives and begin time
    // are corrected separately, so a bad count keeps a good begin.
    Restart();
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), c.lives_after);
    EXPECT_EQ(Energy()->GetRefillBeginTime(), c.begin_after);
    EXPECT_EQ(Stored().energyUnitNum, c.lives_after);
    EXPECT_EQ(Stored().refillBeginTime, c.begin_after);
  }
}

TEST(EnergyManagerStore, ASpendTheStoreRefusesIsNoSpend) {
  save::testing::SaveStore store(true);
  EnergyManager* energy = EnergyManager::GetInstance();
  ASSERT_TRUE(energy->Init());
  ASSERT_TRUE(energy->UseEnergy(1));
  const int begin = energy->GetRefillBeginTime();
  // While this is held, saving fails, which is how the test makes the store refuse.
  ASSERT_TRUE(store.Rival().hold());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(energy->UseEnergy(1));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("progress not saved"), std::string::npos);
  // Both the running count and the save data's block must be back at 7, or a later save would
  // write out the refused spend.
  EXPECT_EQ(energy->GetCurEnergyUnitNum(), 7);
  EXPECT_EQ(energy->GetRefillBeginTime(), begin);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(true)->energyUnitNum, 7);
  store.Rival().release();
  // The same spend works once the store is free, so the refusal left nothing blocked.
  EXPECT_TRUE(energy->UseEnergy(1));
  EXPECT_EQ(energy->GetCurEnergyUnitNum(), 6);
  // This test runs without the fixture, so it must clear the shared manager itself for the tests
  // after it.
  EnergyManager::ResetForTest();
}

}  // namespace
