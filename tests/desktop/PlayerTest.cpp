// Runs the built player as a person would, headless, and checks what it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataDirLock.h"
#include "desktop/PlayerRun.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Image.h"
#include "save/SaveDataCenter.h"
#include "support/ClosedPort.h"
#include "support/TestFolder.h"

namespace {

// Gives nothing both when the file cannot be read and when its bytes do not decode, so one
// ASSERT_TRUE on the result covers a screenshot that was not written and one that is broken.
// Callers must make that check before they use the image.
std::optional<engine::Image> readPng(const std::string& file) {
  const auto bytes = engine::FileReader::shared().readBytes(file);
  return bytes ? engine::Image::decode(*bytes) : std::nullopt;
}

// Both cases write the same shot.png in the same data folder. The exit code is asserted before the
// picture is read, so a failed second run ends the test there and does not go on to measure the
// first run's file.
TEST(Player, HeadlessDemoWritesAScreenshotOfTheWindowSize) {
  const engine::testing::TestFolder folder;
  struct Case {
    const char* scale;
    int width, height;
  };
  // Without --scale the picture is twice the 720 by 480 that --scale 1 gives: 2 * 720 = 1440 and 2
  // * 480 = 960.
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
  // The demo, too, leaves a settings database in the folder given with --data-dir.
  EXPECT_TRUE(std::filesystem::exists(folder.path("data/settings.db")));
}

TEST(Player, TheSameSeedDrawsTheSamePicture) {
  const engine::testing::TestFolder folder;
  // EXPECT_EQ is used here because the ASSERT macros return without a value and so do not compile
  // in a lambda that returns one. A run that failed to write its picture is stopped by the
  // ASSERT_TRUE on both results.
  const auto shoot = [&](const std::string& name) {
    EXPECT_EQ(play(folder, "--demo --headless --frames 45 --seed 3 --scale 1 --screenshot '" +
                               folder.path(name) + "'")
                  .exitCode,
              0);
    return readPng(folder.path(name));
  };
  // The runs share one data folder, so the second starts with the settings the first one left. The
  // pictures must match all the same: only the seed may matter.
  const auto first = shoot("a.png"), second = shoot("b.png");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->pixels(), second->pixels());
  // The demo scatters its stars with the shared generator, so another seed shows.
  ASSERT_EQ(play(folder, "--demo --headless --frames 45 --seed 4 --scale 1 --screenshot '" +
                             folder.path("c.png") + "'")
                .exitCode,
            0);
  const auto other = readPng(folder.path("c.png"));
  ASSERT_TRUE(other);
  // Without this the equality above would also hold for a demo that ignored its seed.
  EXPECT_NE(first->pixels(), other->pixels());
}

// The window's canvas draws the frames the offscreen one does. SDL's software renderer is asked
// for, as GPU drivers may place the edges of triangles a pixel apart; blending into the window's
// pixel format may still round a channel differently.
TEST(Player, UnderXvfbTheWindowShowsThePictureAHeadlessRunWrites) {
  // The shell's "command -v" fails when the program is not on the path. The test is then skipped,
  // not failed, as the machine cannot give the player a display.
  if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
  const engine::testing::TestFolder folder;
  // Both runs take these flags, and --headless is added to the second only, so the canvas is the
  // one thing that differs. The string ends with --screenshot because each run appends its own
  // file name.
  const std::string flags = "--demo --frames 45 --seed 3 --scale 1 --verbose --screenshot ";
  const PlayerRun windowed =
      play(folder, flags + "'" + folder.path("window.png") + "'",
           // The X11 client libraries keep a few allocations until exit; in sanitizer builds
           // the leak checker would count them against the player.
           "xvfb-run -a env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
           "ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(windowed.exitCode, 0) << windowed.errors;
  // Guards the comparison below: if the first run had drawn without a window, two offscreen
  // pictures would be compared and would agree without proving anything.
  EXPECT_NE(windowed.errors.find("with the software renderer"), std::string::npos)
      << "the run had no window: " << windowed.errors;
  ASSERT_EQ(play(folder, "--headless " + flags + "'" + folder.path("headless.png") + "'").exitCode,
            0);
  const auto window = readPng(folder.path("window.png"));
  const auto headless = readPng(folder.path("headless.png"));
  ASSERT_TRUE(window && headless);
  // Asserted, not expected, because the loop below indexes both pictures with the window's size.
  ASSERT_EQ(window->pixels().size(), headless->pixels().size());
  size_t apart = 0;
  for (size_t i = 0; i < window->pixels().size(); ++i) {
    // Compares value by value and allows for the rounding: a channel of 100 against 102 passes,
    // 100 against 103 is counted. Counting gives one number in the report where an expectation in
    // the loop could print thousands of failures.
    if (std::abs(window->pixels()[i] - headless->pixels()[i]) > 2) ++apart;
  }
  EXPECT_EQ(apart, 0u);
  // Row 475 is five rows from the bottom of the 480. Two blank pictures would agree with each
  // other, so sky and ground must differ here as well.
  EXPECT_FALSE(window->pixel(5, 5) == window->pixel(5, 475));
}

// play() always passes --data-dir, so this test builds its command line itself and sets the
// environment through env. Neither data folder is made beforehand; the player has to create the
// whole path, such as home/.local/share/varnok.
TEST(Player, WithoutADataDirTheSettingsGoToTheXdgDataFolderMadeWhenMissing) {
  const engine::testing::TestFolder folder;
  struct Case {
    std::string environment;
    std::string database;
  };
  // The first case names the data folder outright. The second removes XDG_DATA_HOME, which the
  // machine running the test may have set, so that the fallback below HOME is what gets used; env
  // wants its -u before the assignments.
  const Case cases[] = {
      {"XDG_DATA_HOME='" + folder.path("xdg/data") + "'",
       folder.path("xdg/data/varnok/settings.db")},
      {"-u XDG_DATA_HOME HOME='" + folder.path("home") + "'",
       folder.path("home/.local/share/varnok/settings.db")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const std::string command = "env " + c.environment + " " + player_launch::command() +
                                " --demo --headless --frames 1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited by itself, so a run ended by a
    // signal must stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(c.database));
  }
}

// Whether the run's settings database holds the stored progress, and the money in it (through
// the game's own reading, so a damaged or reset value shows).
struct StoredProgress {
  bool stored = false;
  // Stays 0 when nothing is stored or the load fails, so tests that compare it store an amount
  // other than 0 first.
  int money = 0;
};

// Points the shared store at the given database and resets the save singleton on both sides:
// before, so that nothing read from an earlier database answers for this one, and after, so that
// nothing is carried into the next call. Dropping the shared store at the end leaves the database
// to the next player run.
StoredProgress readProgress(const std::string& database) {
  engine::SettingsStore::setShared(engine::SettingsStore::open(database));
  SaveDataCenter::ResetForTest();
  StoredProgress progress;
  // Asked before the game's own code touches the store, so the answer is about what the player
  // left in the file and not about anything this process might add.
  progress.stored = engine::SettingsStore::shared().contains(SaveDataCenter::kGlobalDataKey);
  if (progress.stored && SaveDataCenter::GetInstance()->LoadGlobalData()) {
    progress.money = SaveDataCenter::GetInstance()->GetMoney();
  }
  SaveDataCenter::ResetForTest();
  engine::SettingsStore::setShared(nullptr);
  return progress;
}

// Writes progress through the game's own save code, so the player finds it in the form it reads
// itself. It must not run while a player uses the same folder. The function returns nothing
// because ASSERT_TRUE needs that.
void storeMoney(const std::string& database, int money) {
  engine::SettingsStore::setShared(engine::SettingsStore::open(database));
  SaveDataCenter::ResetForTest();
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  ASSERT_TRUE(save->Create());
  // The block comes from the save singleton after Create() has succeeded; only its money is
  // changed, and SaveGlobalData is then handed the same block.
  sGlobalData* block = save->GetGlobalData(true);
  block->money = money;
  ASSERT_TRUE(save->SaveGlobalData(block));
  SaveDataCenter::ResetForTest();
  engine::SettingsStore::setShared(nullptr);
}

// Without --demo the player runs the game itself, and the picture shows how far it has come after
// the given number of frames. Each shot is a run of its own from the start: one frame reaches the
// logo, five reach the menu.
TEST(Player, TheGameShowsTheLogoAndThenTheMenu) {
  const engine::testing::TestFolder folder;
  const auto shoot = [&](const std::string& frames, const std::string& name) {
    const PlayerRun run = play(folder, "--headless --verbose --frames " + frames +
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
  // Reads the amount back before the player runs again, so that a mismatch after the second run is
  // the player's doing and not that of the helpers.
  ASSERT_EQ(readProgress(database).money, 4321);
  ASSERT_EQ(play(folder, "--headless --frames 5").exitCode, 0);
  EXPECT_EQ(readProgress(database).money, 4321);
}

TEST(Player, TheAssetsFlagPointsTheGameAtAnotherFolder) {
  const engine::testing::TestFolder folder;
  // A mod that replaces the logo's backdrop and nothing else (its configuration is empty).
  engine::Image backdrop(720, 480);
  // Fills the whole 720 by 480 picture with opaque magenta, a colour easily told from the backdrop
  // it replaces.
  backdrop.fill(0, 0, 720, 480, {255, 0, 255, 255});
  std::filesystem::create_directories(folder.path("mod/Image/Logo"));
  std::filesystem::create_directories(folder.path("mod/Config"));
  ASSERT_TRUE(backdrop.savePng(folder.path("mod/Image/Logo/bg.png")));
  const PlayerRun run =
      play(folder, "--headless --frames 1 --scale 1 --assets '" + folder.path("mod") +
                       "' --screenshot '" + folder.path("logo.png") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto logo = readPng(folder.path("logo.png"));
  ASSERT_TRUE(logo);
  // The point (10, 10) is in a corner, away from the emblem in the middle, so it shows the
  // backdrop alone. At --scale 1 the picture has the backdrop's own size.
  EXPECT_EQ(logo->pixel(10, 10), (engine::Color4B{255, 0, 255, 255}));
}

// Unit 11 can be made and 424242 cannot. The second must be reported on stderr but not end the
// run: the exit code stays 0.
TEST(Player, TheStageShortcutPlacesTheUnitsAskedFor) {
  const engine::testing::TestFolder folder;
  const PlayerRun run =
      play(folder, "--headless --frames 30 --stage 0 --place 11@4 --place 424242@5");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("varnok: unit 424242 cannot be made"), std::string::npos) << run.errors;
  // The space after the number keeps a message about a longer number that begins with 11 from
  // matching.
  EXPECT_EQ(run.errors.find("unit 11 "), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("UI/BattleWnd.csb has no"), std::string::npos) << run.errors;
}

// Plays the same battle twice with the same seed and length, once without touches, so that
// whatever differs between the two pictures comes from the taps. A tap is written x,y@frame: the
// card is touched at frame 130 and the position five frames later.
TEST(Player, ScriptedTapsBuyAndPlaceAUnitThroughTheHud) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const std::string common = "--headless --scale 1 --seed 7 --stage 0 --frames 200 ";
  ASSERT_EQ(play(folder, common + "--screenshot '" + folder.path("idle.png") + "'").exitCode, 0);
  // The first card (design point 48, 54), then unit position 5 (140, 240) of the open lane.
  const PlayerRun run = play(folder, common + "--tap 48,54@130 --tap 140,240@135 --screenshot '" +
                                         folder.path("bought.png") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto idle = readPng(folder.path("idle.png"));
  const auto bought = readPng(folder.path("bought.png"));
  ASSERT_TRUE(idle && bought);
  // The fighter stands over the position (image rows count from the top), and nowhere else
  // on the field's left half does the picture change.
  int changed = 0;
  // Design points count y from the bottom, so the position (140, 240) is at row 480 - 240 = 240.
  // The box covers columns 110 to 199 and rows 160 to 249, that is the position and the space
  // above it: 90 * 90 = 8100 pixels, of which more than 500 must differ.
  for (int y = 160; y < 250; ++y) {
    for (int x = 110; x < 200; ++x) changed += idle->pixel(x, y) == bought->pixel(x, y) ? 0 : 1;
  }
  EXPECT_GT(changed, 500);
  // Row 300 lies below the box and columns 20 to 99 to the left of it. A picture that had changed
  // as a whole, say by a shifted camera, would fail here although it passes the count.
  for (int x = 20; x < 100; ++x) EXPECT_TRUE(idle->pixel(x, 300) == bought->pixel(x, 300)) << x;
}

// FinishGuide is not called here, so the guide starts with an empty data folder. The taps have to
// come in this order and at these frames, as each answers what the guide shows by then; the last,
// at frame 270, leaves 30 frames before the run ends.
TEST(Player, ANewPlayerIsTaughtToPlaceFightersByTouches) {
  const engine::testing::TestFolder folder;
  // The card, the spot, the wait while the first fighter fights, the second card and spot, and
  // three touches anywhere through the tips about the HUD.
  const PlayerRun run = play(folder,
                             "--headless --frames 300 --stage 0 --tap 48,54@20 --tap 220,240@25 "
                             "--tap 134,54@250 --tap 300,240@255 --tap 360,240@260 "
                             "--tap 360,240@265 --tap 360,240@270");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::unique_ptr<engine::SettingsStore> store =
      engine::SettingsStore::open(folder.path("data/settings.db"));
  // Step 1 shows that the guide moved on and stored it; a finished guide has step 3, as
  // FinishGuide writes it. The store is opened only after the player has exited.
  EXPECT_EQ(store->getInt("guidStep"), 1);
  EXPECT_EQ(store->getInt("firstGame"), 1);
}

TEST(Player, BadFlagsAndMissingFoldersExitWithTwo) {
  // Any path below a plain file is impossible to create, whoever runs the test, root included.
  const engine::testing::TestFolder folder;
  // A data folder that cannot be made: its parent is a file.
  const std::string blocked = folder.write("plain-file", "not a folder") + "/data";
  // Covers flags that are unknown, lack their value, are out of range or malformed, and flags that
  // do not go together. For example 70000 is above the highest port, 65535; 800 is beyond the 720
  // points of the design's width; and --place 11@3 has no --stage to place into. The last case
  // follows the good --data-dir that play() puts first, so it also needs the later flag not to be
  // ignored.
  const std::vector<std::string> bad = {"--bogus",
                                        "--frames",
                                        "--frames 0",
                                        "--frames many",
                                        "--scale 0",
                                        "--seed -1",
                                        "--config-port 0",
                                        "--config-port 70000",
                                        "--stage 0 --place 11",
                                        "--stage 0 --place x@2",
                                        "--stage 0 --place 11@12",
                                        "--place 11@3",
                                        "--tap 1,2",
                                        "--tap x,2@3",
                                        "--tap 800,2@3",
                                        "--tap 1@2,3",
                                        "--speed 0",
                                        "--record",
                                        "--replay j --seed 3",
                                        "--replay j --stage 0",
                                        "--resume --no-resume",
                                        "--assets '" + folder.path("absent") + "'",
                                        "--screenshot '" + folder.path("absent/shot.png") + "'",
                                        "--data-dir '" + blocked + "'"};
  for (const std::string& flags : bad) {
    SCOPED_TRACE(flags);
    const PlayerRun run = play(folder, "--headless " + flags);
    EXPECT_EQ(run.exitCode, 2);
    // The exit code alone would not do: the player also has to say on stderr, under its own name,
    // what it refused.
    EXPECT_NE(run.errors.find("varnok: "), std::string::npos) << run.errors;
  }
  EXPECT_EQ(play(folder, "--help").exitCode, 0);
}

// The test process holds the lock in place of a first copy. The inner block bounds the lock's
// life: when it ends the lock is released, and the same command that was refused must then
// succeed.
TEST(Player, ASecondCopyOnTheSameDataDirExitsWithTwo) {
  const engine::testing::TestFolder folder;
  const std::string data = folder.path("data");
  // Made here because no player has run yet to create the folder the lock is taken in.
  std::filesystem::create_directories(data);
  {
    const varnok::DataDirLock first(data);
    ASSERT_EQ(first.state(), varnok::DataDirLock::State::Held);
    // A second lock is refused even within one process. This temporary ends with the statement,
    // and its end must not release the first lock: the run below still has to find the folder
    // taken.
    EXPECT_EQ(varnok::DataDirLock(data).state(), varnok::DataDirLock::State::Busy);
    const PlayerRun second = play(folder, "--headless --frames 1");
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.errors.find("varnok: another copy of varnok is running with the data "
                                 "directory '" +
                                 data + "'"),
              std::string::npos)
        << second.errors;
    // The refused copy must not have created the database, which shows that the lock is tried
    // before the settings are opened.
    EXPECT_FALSE(std::filesystem::exists(data + "/settings.db")) << "it stopped before the store";
  }
  EXPECT_EQ(play(folder, "--headless --frames 1").exitCode, 0);
}

// Reads in binary so that the comparison is of the exact bytes. A file that cannot be opened gives
// an empty string.
std::string fileBytes(const std::string& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

TEST(Player, WarnsWhenTheSettingsArePutAsideOrCannotBeWritten) {
  {
    SCOPED_TRACE("a file that is not a database");
    const engine::testing::TestFolder folder;
    std::filesystem::create_directories(folder.path("data"));
    // Has the database's name but not its format. The folder must exist before the file is written
    // into it.
    const std::string database = folder.write("data/settings.db", std::string(4096, 'x'));
    const PlayerRun run = play(folder, "--headless --frames 5");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The text is matched up to "damaged-" only; what follows in the name is left open.
    EXPECT_NE(
        run.errors.find(database + " was damaged (it is not a database): it was put aside as " +
                        database + ".damaged-"),
        std::string::npos)
        << run.errors;
    EXPECT_TRUE(readProgress(database).stored) << "a fresh file took its place";
  }
  {
    SCOPED_TRACE("a read-only file");
    const engine::testing::TestFolder folder;
    const std::string data = folder.path("data");
    std::filesystem::create_directories(data);
    // The player may run as another user here, so the folder itself is opened to all. That leaves
    // the database as the one thing that cannot be written.
    std::filesystem::permissions(data, std::filesystem::perms::all);
    const std::string database = data + "/settings.db";
    storeMoney(database, 4321);
    // Taken away only after storeMoney, which has to write the file. The call replaces all
    // permission bits, leaving read for owner, group and others.
    std::filesystem::permissions(database, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    const std::string before = fileBytes(database);
    // Root writes any file, so a root test run plays as nobody.
    const PlayerRun run =
        play(folder, "--headless --frames 5",
             geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find(database + " cannot be written (the file is read-only): its "
                                         "settings are read, and changes are kept in memory only"),
              std::string::npos)
        << run.errors;
    // Changes were to stay in memory, so the file must be the same byte for byte after five frames
    // of play.
    EXPECT_EQ(fileBytes(database), before);
    // A file that cannot be written is not a damaged one: nothing in the folder may have been put
    // aside.
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
    EXPECT_EQ(readProgress(database).money, 4321);
  }
}

}  // namespace
