// Runs the built player as a person would, headless, and checks what it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Image.h"
#include "save/SaveDataCenter.h"
#include "support/TestFolder.h"

namespace {

struct PlayerRun {
  int exitCode = -1;
  std::string errors;
};

// The player with `flags`, its data in the test's folder; stderr is kept.
PlayerRun play(const engine::testing::TestFolder& folder, const std::string& flags) {
  const std::string errors = folder.path("stderr.txt");
  const std::string command = std::string("'") + VARNOK_PLAYER + "' --data-dir '" +
                              folder.path("data") + "' " + flags + " 2>'" + errors + "' >/dev/null";
  const int status = std::system(command.c_str());
  PlayerRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ostringstream text;
  text << std::ifstream(errors).rdbuf();
  run.errors = text.str();
  return run;
}

std::optional<engine::Image> readPng(const std::string& file) {
  const auto bytes = engine::FileReader::shared().readBytes(file);
  return bytes ? engine::Image::decode(*bytes) : std::nullopt;
}

TEST(Player, HeadlessDemoWritesAScreenshotOfTheWindowSize) {
  const engine::testing::TestFolder folder;
  struct Case {
    const char* scale;
    int width, height;
  };
  for (const Case& c : {Case{"", 1440, 960}, Case{"--scale 1", 720, 480}}) {
    SCOPED_TRACE(c.scale);
    const std::string shot = folder.path("shot.png");
    const PlayerRun run =
        play(folder, std::string("--demo --headless --frames 30 --seed 7 --screenshot '") + shot +
                         "' " + c.scale);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::optional<engine::Image> image = readPng(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    // Not a blank frame: the demo's sky and ground differ.
    EXPECT_FALSE(image->pixel(5, 5) == image->pixel(5, c.height - 5));
  }
  EXPECT_TRUE(std::filesystem::exists(folder.path("data/settings.db")));
}

TEST(Player, TheSameSeedDrawsTheSamePicture) {
  const engine::testing::TestFolder folder;
  const auto shoot = [&](const std::string& name) {
    EXPECT_EQ(play(folder, "--demo --headless --frames 45 --seed 3 --scale 1 --screenshot '" +
                               folder.path(name) + "'")
                  .exitCode,
              0);
    return readPng(folder.path(name));
  };
  const auto first = shoot("a.png"), second = shoot("b.png");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->pixels(), second->pixels());
}

// Whether the run's settings database holds the stored progress, and the money in it (through
// the game's own reading, so a damaged or reset value shows).
struct StoredProgress {
  bool stored = false;
  int money = 0;
};

StoredProgress readProgress(const std::string& database) {
  engine::SettingsStore::setShared(engine::SettingsStore::open(database));
  SaveDataCenter::ResetForTest();
  StoredProgress progress;
  progress.stored = engine::SettingsStore::shared().contains(SaveDataCenter::kGlobalDataKey);
  if (progress.stored && SaveDataCenter::GetInstance()->LoadGlobalData()) {
    progress.money = SaveDataCenter::GetInstance()->GetMoney();
  }
  SaveDataCenter::ResetForTest();
  engine::SettingsStore::setShared(nullptr);
  return progress;
}

void storeMoney(const std::string& database, int money) {
  engine::SettingsStore::setShared(engine::SettingsStore::open(database));
  SaveDataCenter::ResetForTest();
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  ASSERT_TRUE(save->Create());
  sGlobalData* block = save->GetGlobalData(true);
  block->money = money;
  ASSERT_TRUE(save->SaveGlobalData(block));
  SaveDataCenter::ResetForTest();
  engine::SettingsStore::setShared(nullptr);
}

TEST(Player, TheGameShowsTheLogoAndThenTheMenu) {
  const engine::testing::TestFolder folder;
  const auto shoot = [&](const std::string& frames, const std::string& name) {
    const PlayerRun run = play(folder, "--headless --frames " + frames +
                                           " --scale 1 --screenshot '" + folder.path(name) + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("VarnokAppInit"), std::string::npos) << run.errors;
    return readPng(folder.path(name));
  };
  const auto logo = shoot("1", "logo.png");
  const auto menu = shoot("5", "menu.png");
  ASSERT_TRUE(logo && menu);
  EXPECT_EQ(menu->width(), 720);
  // The logo's emblem sits in the middle of its backdrop; the menu has replaced both.
  EXPECT_FALSE(logo->pixel(360, 200) == logo->pixel(10, 10));
  EXPECT_NE(logo->pixels(), menu->pixels());
  EXPECT_TRUE(readProgress(folder.path("data/settings.db")).stored)
      << "the start-up loaded the save data on its way to the menu";
}

TEST(Player, ProgressStoredByOneRunIsReadByTheNext) {
  const engine::testing::TestFolder folder;
  const std::string database = folder.path("data/settings.db");
  ASSERT_EQ(play(folder, "--headless --frames 5").exitCode, 0);
  ASSERT_TRUE(readProgress(database).stored) << "the first run stores a new player's progress";

  // Progress as a later battle would leave it; a second run that reset it would lose the money.
  storeMoney(database, 4321);
  ASSERT_EQ(readProgress(database).money, 4321);
  ASSERT_EQ(play(folder, "--headless --frames 5").exitCode, 0);
  EXPECT_EQ(readProgress(database).money, 4321);
}

TEST(Player, BadFlagsAndMissingFoldersExitWithTwo) {
  const engine::testing::TestFolder folder;
  for (const std::string& flags :
       std::vector<std::string>{"--bogus", "--frames", "--frames 0", "--frames many", "--scale 0",
                                "--seed -1", "--assets '" + folder.path("absent") + "'",
                                "--screenshot '" + folder.path("absent/shot.png") + "'"}) {
    SCOPED_TRACE(flags);
    const PlayerRun run = play(folder, "--headless " + flags);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("varnok: "), std::string::npos) << run.errors;
  }
  EXPECT_EQ(play(folder, "--help").exitCode, 0);
}

}  // namespace
