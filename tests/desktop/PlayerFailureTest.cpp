// The player's failure paths and its ending, run as a person would meet them: damaged content,
// wrong flags, a quiet log, and a stop by signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/PlayerLaunch.h"
#include "desktop/PlayerRun.h"
#include "engine/io/FileReader.h"
#include "engine/scene/Image.h"
#include "support/ClosedPort.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::TestFolder;

// A copy of the shipped configuration under `root`/Config with `damaged` cut to its first half.
void writeAssetsWithHalfAFile(const std::string& root, const std::string& damaged) {
  const fs::path config = fs::path(root) / "Config";
  fs::create_directories(config);
  // The whole configuration folder is copied, so the one file cut below is the only difference
  // from the shipped set.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(VARNOK_TEST_ASSETS) / "Config")) {
    fs::copy_file(entry.path(), config / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
  const fs::path file = config / damaged;
  const std::string text = engine::FileReader::shared().readText(file.string()).value_or("");
  // An unreadable file was turned into an empty text above and stops here. ASSERT leaves only this
  // helper, not the test that called it, and needs the helper to return void.
  ASSERT_GT(text.size(), 100u) << file;
  // Half by bytes: a file of 1000 keeps its first 500, which leaves its root element unclosed and
  // so makes the XML parser report an error.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
}

// Whether `text` holds "Config/FILE:LINE: Error=XML_ERROR_", the file with its line and
// tinyxml2's own message.
bool namesTheLine(const std::string& text, const std::string& file) {
  const std::string head = "Config/" + file + ":";
  // The file may be mentioned earlier without a line number, so each failed match moves the search
  // one character on instead of ending it.
  for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
    size_t digits = at + head.size();
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
      ++digits;
    }
    // At least one digit must follow the colon, and 18 is the length of the text compared.
    // "Config/UnitConfig.xml:42: Error=XML_ERROR_" matches; the same text without the 42 does not.
    if (digits > at + head.size() && text.compare(digits, 18, ": Error=XML_ERROR_") == 0) {
      return true;
    }
  }
  return false;
}

TEST(PlayerFailure, AConfigurationFileCutInHalfIsNamedWithItsLineAndStageExitsWithTwo) {
  const TestFolder folder;
  for (const char* file :
       {"UnitConfig.xml", "EnemyConfig.xml", "BulletConfig.xml", "SpawnConfig.xml",
        "StageConfig.xml", "UnitUpgradeConfig.xml", "ItemUpgradeConfig.xml", "StringResConfig.xml",
        "SoundConfig.xml", "ParticleConfig.xml"}) {
    SCOPED_TRACE(file);
    // Each damaged file gets an assets folder of its own, so one case's damage never reaches the
    // next; the data folder is shared by all of them.
    const std::string assets = folder.path(std::string("assets-") + file);
    writeAssetsWithHalfAFile(assets, file);
    const std::string flags =
        "--headless --frames 5 --data-dir '" + folder.path("data") + "' --assets '" + assets + "'";

    // The same assets are run twice: without a stage the damage is only reported and the exit code
    // stays 0, while asking for a stage turns it into exit 2.
    const PlayerRun logo = runPlayer(folder, flags);
    EXPECT_EQ(logo.exitCode, 0) << "the game stays on its logo: " << logo.errors;
    EXPECT_TRUE(namesTheLine(logo.errors, file)) << logo.errors;

    const PlayerRun stage = runPlayer(folder, flags + " --stage 0");
    EXPECT_EQ(stage.exitCode, 2) << stage.errors;
    EXPECT_NE(stage.errors.find("varnok: cannot enter stage 0: start-up stopped: "),
              std::string::npos)
        << stage.errors;
    // The search starts at the player's own message, so an error logged before it cannot satisfy
    // the check.
    EXPECT_TRUE(namesTheLine(stage.errors.substr(stage.errors.find("varnok: ")), file))
        << "the stage's message names the file: " << stage.errors;
  }
}

TEST(PlayerFailure, FoldersThatCannotServeExitWithTwoAndSayWhy) {
  const TestFolder folder;
  // This folder exists and has an Image subfolder but no Config, so the refusal is about its
  // contents and not about a missing path.
  fs::create_directories(folder.path("pictures/Image"));
  struct Case {
    std::string flags;
    std::string message;
  };
  // The shell passes '' on as an empty argument, so the last two cases give the flag a value that
  // is present but empty.
  const Case cases[] = {
      {"--assets '" + folder.path("pictures") + "'",
       folder.path("pictures") + " is not a game assets directory"},
      {"--data-dir ''", "--data-dir needs a value"},
      {"--screenshot ''", "--screenshot needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const PlayerRun run = runPlayer(folder, "--headless --frames 1 " + c.flags);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("varnok: " + c.message), std::string::npos) << run.errors;
  }
}

TEST(PlayerFailure, DebugLinesOnlyWithVerbose) {
  const TestFolder folder;
  const std::string flags = "--headless --frames 5 --data-dir '" + folder.path("data") + "'";
  // The whole of stderr must be empty, so any new message on a normal run breaks this test.
  EXPECT_EQ(runPlayer(folder, flags).errors, "") << "a good run says nothing";
  const PlayerRun verbose = runPlayer(folder, flags + " --verbose");
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_NE(verbose.errors.find("D/Varnok: VarnokAppInit"), std::string::npos) << verbose.errors;
}

// SDL asks ALSA for a device; without one the library would print its own lines on stderr.
TEST(PlayerFailure, AWindowRunWithoutASoundCardSaysSoInOneLine) {
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
  const TestFolder folder;
  const std::string errors = folder.path("stderr.txt");
  // The empty ALSA configuration defines no devices, so opening one fails even on a machine with a
  // sound card. Leak detection is off so that a leak report cannot change the exit code checked
  // below.
  const std::string command = "xvfb-run -a env SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH='" +
                              folder.write("alsa.conf", "") + "' ASAN_OPTIONS=detect_leaks=0 " +
                              player_launch::command() + " " + engine::testing::configPortFlag() +
                              "--frames 3 --data-dir '" + folder.path("data") + "' 2>'" + errors +
                              "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ostringstream text;
  text << std::ifstream(errors).rdbuf();
  EXPECT_EQ(text.str().find("ALSA"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("varnok: no audio device"), std::string::npos) << text.str();
}

// The player without --frames, stopped by `signal` once its settings are open.
TEST(PlayerFailure, SigintAndSigtermEndTheRunAfterItsFrameWithTheSettingsClosed) {
  const TestFolder folder;
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // The signal number in both names keeps the files of the first run from passing the checks of
    // the second.
    const std::string data = folder.path("data-" + std::to_string(signal));
    const std::string shot = folder.path("shot-" + std::to_string(signal) + ".png");
    // The player is spawned without a shell, so the process id belongs to the launched program
    // itself and the signal goes straight to it.
    std::vector<std::string> args = player_launch::words();
    args.insert(args.end(),
                {"--headless", "--scale", "1", "--data-dir", data, "--screenshot", shot,
                 "--config-port", std::to_string(engine::testing::closedLoopbackPort())});
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn;
    // the list has to end with a null pointer.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t player = 0;
    ASSERT_EQ(posix_spawnp(&player, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The write-ahead log shows that the store is open, and the run's handlers came before it.
    const fs::path log = fs::path(data) / "settings.db-wal";
    // Waits up to 6000 times 10 ms, one minute, and stops as soon as the log appears.
    for (int wait = 0; wait < 6000 && !fs::exists(log); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Noted before the signal is sent, because a run that ends properly removes the log again.
    const bool opened = fs::exists(log);
    // A player that never opened its store is killed outright, so that waitpid below cannot hang;
    // the failure is reported only after the process has been collected.
    kill(player, opened ? signal : SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    ASSERT_TRUE(opened) << "the player never opened its settings";
    // An unhandled SIGINT or SIGTERM would end the process by signal and make this false; the
    // player has to catch it and exit normally with 0.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(fs::path(data) / "settings.db"));
    // SQLite removes the -wal and -shm files when the last connection closes cleanly, so their
    // absence beside a remaining settings.db shows that the store was closed.
    EXPECT_FALSE(fs::exists(log));
    EXPECT_FALSE(fs::exists(fs::path(data) / "settings.db-shm"));
    // With no --frames given, the signal is what ends the run, and the screenshot must still be
    // written in full: it has to decode, at 720 pixels wide for scale 1.
    const auto bytes = engine::FileReader::shared().readBytes(shot);
    ASSERT_TRUE(bytes) << "no screenshot";
    const auto image = engine::Image::decode(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 720);
  }
}

}  // namespace
