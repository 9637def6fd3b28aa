// A child process plays a burst of battles and unit upgrades through the save data and is killed
// at a random moment, many times over; after every kill the stored progress must hold whole events
// only: each battle's life spent as it starts (while lives last), each win with its next stage,
// stars, prize and unlock, each upgrade with its price paid.
// VARNOK_SAVE_KILLS sets the number of kills (40 by default).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/io/SettingsStore.h"
#include "save/EnergyManager.h"
#include "save/SaveDataCenter.h"
#include "support/KilledChild.h"
#include "support/TestFolder.h"

namespace {

using engine::SettingsStore;

constexpr int kNewRoster[8] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
// Wins unlock in slots 0-3 and upgrades buy in slots 4-7, one step of the id each, in turn.
constexpr int kUnlockSlots = 4;
constexpr int kUpgradeCost = 3;
// Well below the star table's capacity: a longer career starts again on a fresh file.
constexpr int kCareerWins = 150;

int Stars(int stage) {
  return 1 + stage % 3;
}
int Prize(int stage) {
  return 10 + stage;
}

// How many of the first `done` events of a slot cycle went to `slot`.
int EventsInSlot(int done, int slot) {
  return done > slot ? (done - slot + kUnlockSlots - 1) / kUnlockSlots : 0;
}

struct Career {
  int wins = 0;
  int upgrades = 0;
  // Empty when the stored progress is a whole number of events.
  std::string problem;
};

Career Read(SaveDataCenter* center) {
  Career career;
  const std::vector<int>& roster = center->GetUnit();
  if (roster.size() != 8) {
    career.problem = "a roster of " + std::to_string(roster.size()) + " units";
    return career;
  }
  career.wins = center->GetMaxStageIndex();
  for (int slot = kUnlockSlots; slot < 8; ++slot)
    career.upgrades += roster[slot] - kNewRoster[slot];
  auto fail = [&career](const std::string& what) {
    career.problem = what + " after " + std::to_string(career.wins) + " wins and " +
                     std::to_string(career.upgrades) + " upgrades";
    return career;
  };
  for (int slot = 0; slot < kUnlockSlots; ++slot) {
    if (roster[slot] - kNewRoster[slot] != EventsInSlot(career.wins, slot)) {
      return fail("unlocks out of step in slot " + std::to_string(slot));
    }
    if (roster[kUnlockSlots + slot] - kNewRoster[kUnlockSlots + slot] !=
        EventsInSlot(career.upgrades, slot)) {
      return fail("upgrades out of step in slot " + std::to_string(kUnlockSlots + slot));
    }
  }
  if (career.upgrades != career.wins && career.upgrades != career.wins - 1) {
    return fail("events out of turn");
  }
  int gold = -kUpgradeCost * career.upgrades;
  for (int stage = 0; stage < career.wins; ++stage) {
    gold += Prize(stage);
    if (center->GetStageStar(stage) != Stars(stage)) {
      return fail("stage " + std::to_string(stage) + " without its stars");
    }
  }
  if (center->GetStageStar(career.wins) != 0) return fail("stars of a stage not yet open");
  // Lives refill only after minutes: within a career's bursts every battle started has spent one,
  // until none is left. A new player's block (0 lives, no begin time) holds full lives.
  const sGlobalData& global = *center->GetGlobalData(true);
  const int lives = global.energyUnitNum == 0 && global.refillBeginTime == 0
                        ? EnergyManager::s_nMaxEnergyUnitNum
                        : global.energyUnitNum;
  const int spent = EnergyManager::s_nMaxEnergyUnitNum - lives;
  const int started = career.upgrades == career.wins ? career.wins + 1 : career.wins;
  if (spent != std::min(career.wins, EnergyManager::s_nMaxEnergyUnitNum) &&
      spent != std::min(started, EnergyManager::s_nMaxEnergyUnitNum)) {
    return fail(std::to_string(lives) + " lives left");
  }
  if (center->GetMoney() != gold) {
    return fail(std::to_string(center->GetMoney()) + " gold instead of " + std::to_string(gold));
  }
  return career;
}

// The child: carries on the career stored in `file` until it is killed. It reports itself under
// way once its first event has landed, so that every kill follows at least one stored event
// however fast the machine is (an emulated one commits far slower than the kill's pause).
void PlayBurst(const std::string& file, const std::function<void()>& underWay) {
  SettingsStore::setShared(SettingsStore::open(file));
  SaveDataCenter::ResetForTest();
  SaveDataCenter* center = SaveDataCenter::GetInstance();
  if (!center->Create()) _exit(3);
  Career career = Read(center);
  if (!career.problem.empty()) _exit(4);
  EnergyManager::ResetForTest();
  EnergyManager* lives = EnergyManager::GetInstance();
  if (!lives->LoadSavedData()) _exit(5);
  // A battle whose life was spent before the last kill goes on to its win.
  bool battleStarted = lives->GetMaxEnergyUnitNum() - lives->GetCurEnergyUnitNum() > career.wins;
  for (int event = 0; event < 1000000; ++event) {
    if (event == 1) underWay();
    const std::vector<int>& roster = center->GetUnit();
    if (career.upgrades < career.wins) {
      const int old = roster[kUnlockSlots + career.upgrades % kUnlockSlots];
      if (!center->BuyUnitUpgrade(old, old + 1, kUpgradeCost)) _exit(6);
      ++career.upgrades;
    } else {
      if (!battleStarted && lives->GetCurEnergyUnitNum() > 0 && !lives->UseEnergy(1)) _exit(8);
      battleStarted = false;
      const int stage = career.wins;
      const int old = roster[stage % kUnlockSlots];
      if (!center->RecordWin({stage, Stars(stage), Prize(stage), old, old + 1})) _exit(7);
      ++career.wins;
    }
  }
}

int KillCount() {
  const char* text = std::getenv("VARNOK_SAVE_KILLS");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 40;
}

TEST(SaveDataKill, EveryKillLeavesWholeEvents) {
  const engine::testing::TestFolder folder;
  const std::string file = folder.path("settings.db");
  engine::Core::reset();
  std::mt19937 random(11);
  std::uniform_int_distribution<int> pause(0, 6000);
  const int kills = KillCount();
  int events = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const engine::testing::KilledChild child = engine::testing::killDuringBurst(
        [&file](const std::function<void()>& underWay) { PlayBurst(file, underWay); },
        std::chrono::microseconds(pause(random)));
    ASSERT_TRUE(child.started) << "the child stopped before its burst, exit " << child.exitCode;
    ASSERT_TRUE(child.killed) << "the child stopped by itself, exit " << child.exitCode;

    SettingsStore::setShared(SettingsStore::open(file));
    ASSERT_EQ(SettingsStore::shared().keeping(), engine::SettingsKeeping::File);
    SaveDataCenter::ResetForTest();
    SaveDataCenter* center = SaveDataCenter::GetInstance();
    ASSERT_TRUE(center->Create());
    const Career career = Read(center);
    ASSERT_EQ(career.problem, "");
    events += career.wins + career.upgrades;
    // The next child must not inherit an open connection to the file.
    SaveDataCenter::ResetForTest();
    SettingsStore::setShared(nullptr);
    if (career.wins >= kCareerWins) {
      for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file + side);
    }
  }
  // Events that landed before a kill (counted again for each kill a career survives).
  EXPECT_GT(events, kills);
  engine::Core::reset();
}

}  // namespace
