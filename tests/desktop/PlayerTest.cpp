// Runs the built player as a person would, headless, and checks what it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/io/FileReader.h"
#include "engine/scene/Image.h"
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

TEST(Player, HeadlessRunWritesAScreenshotOfTheWindowSize) {
  const engine::testing::TestFolder folder;
  struct Case {
    const char* scale;
    int width, height;
  };
  for (const Case& c : {Case{"", 1440, 960}, Case{"--scale 1", 720, 480}}) {
    SCOPED_TRACE(c.scale);
    const std::string shot = folder.path("shot.png");
    const PlayerRun run =
        play(folder,
             std::string("--headless --frames 30 --seed 7 --screenshot '") + shot + "' " + c.scale);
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
    EXPECT_EQ(play(folder, "--headless --frames 45 --seed 3 --scale 1 --screenshot '" +
                               folder.path(name) + "'")
                  .exitCode,
              0);
    return readPng(folder.path(name));
  };
  const auto first = shoot("a.png"), second = shoot("b.png");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->pixels(), second->pixels());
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
