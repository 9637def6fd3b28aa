// Runs the built player as a person would, its data in a test's folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <filesystem>
#include <memory>

#include "desktop/PlayerLaunch.h"
#include "engine/io/SettingsStore.h"
#include "support/ClosedPort.h"
#include "support/TestFolder.h"

struct PlayerRun {
  int exitCode = -1;
  std::string errors;
};

// The player with exactly `flags` (and a closed configuration port); stderr is kept in the test's
// folder. `launcher` runs it (a display server, an environment).
inline PlayerRun runPlayer(const engine::testing::TestFolder& folder, const std::string& flags,
                           const std::string& launcher = {}) {
  const std::string errors = folder.path("stderr.txt");
  const std::string command = launcher + " " + player_launch::command() + " " +
                              engine::testing::configPortFlag() + flags + " 2>'" + errors +
                              "' >/dev/null";
  const int status = std::system(command.c_str());
  PlayerRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ostringstream text;
  text << std::ifstream(errors).rdbuf();
  run.errors = text.str();
  return run;
}

// The player with `flags`, its data in the test's folder.
inline PlayerRun play(const engine::testing::TestFolder& folder, const std::string& flags,
                      const std::string& launcher = {}) {
  return runPlayer(folder, "--data-dir '" + folder.path("data") + "' " + flags, launcher);
}

// A player who has been through every lesson of the guide, so that no lesson holds the battle.
inline void FinishGuide(const engine::testing::TestFolder& folder) {
  std::filesystem::create_directories(folder.path("data"));
  const std::unique_ptr<engine::SettingsStore> store =
      engine::SettingsStore::open(folder.path("data/settings.db"));
  ASSERT_TRUE(store->setInt("firstGame", 1));
  ASSERT_TRUE(store->setInt("guidStep", 3));
  ASSERT_TRUE(store->setBool("guidFlag0", true));
  ASSERT_TRUE(store->setBool("guidFlag1", true));
}

inline std::string FileText(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every stored value of the data folder's settings, as text.
inline std::string StoredValues(const engine::testing::TestFolder& folder) {
  std::unique_ptr<engine::SettingsStore> store =
      engine::SettingsStore::open(folder.path("data/settings.db"));
  std::string text;
  for (const engine::SettingsEntry& entry : store->entries()) {
    text += entry.key + " " + entry.type + " " + entry.value + "\n";
  }
  return text;
}
