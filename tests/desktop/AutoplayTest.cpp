// Runs the built player's built-in player headless and reads its result lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/PlayerLaunch.h"
#include "support/TestFolder.h"

namespace {

struct AutoplayRun {
  int exitCode = -1;
  std::string lines;
  std::string errors;
};

// A file that cannot be opened reads as an empty string, so a missing result shows up as a failed
// comparison in the test and not as an exception.
std::string ReadFile(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// `varnok --headless --autoplay` with the flags, on a fresh data folder of its own.
AutoplayRun Autoplay(const engine::testing::TestFolder& folder, const std::string& flags) {
  const std::string out = folder.path("stdout.txt");
  const std::string errors = folder.path("stderr.txt");
  // `flags` reaches the shell unquoted, so that it splits into several arguments; a caller that
  // passes a path in it has to quote the path itself, as the tests below do.
  const std::string command = player_launch::command() + " --headless --autoplay " + flags + " >'" +
                              out + "' 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  AutoplayRun run;
  // std::system gives a wait status, not an exit code: a normal exit with 2 is unpacked to 2, and
  // a command that did not exit normally becomes -1, which none of the expected codes match.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.lines = ReadFile(out);
  run.errors = ReadFile(errors);
  return run;
}

std::string Fixture(const std::string& name) {
  return std::string(VARNOK_TEST_FIXTURES) + "/autoplay/" + name;
}

TEST(Autoplay, WinsAnEasyStageAndLosesAnImpossibleOne) {
  struct Case {
    const char* fixture;
    const char* outcome;
  };
  for (const Case& c : {Case{"easy", "stage 0 won "}, Case{"impossible", "stage 0 lost "}}) {
    SCOPED_TRACE(c.fixture);
    const engine::testing::TestFolder folder;
    const AutoplayRun run = Autoplay(folder, "--seed 5 --assets '" + Fixture(c.fixture) + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // rfind with position 0 can match only at the very start, so this is a prefix test: "stage 0
    // won " must open the output. The trailing space keeps a longer word from matching.
    EXPECT_EQ(run.lines.rfind(c.outcome, 0), 0U) << run.lines;
  }
}

// The lines of `text` that begin with `prefix`.
int CountLines(const std::string& text, const std::string& prefix) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

// Each battle goes back through its end windows to the stage map, whose stage button starts the
// next one. Nine battles take more lives than the eight a new player has, so those runs also wait
// for a refill on the map; a battle that never ends is left at the frame limit through the pause
// window.
TEST(Autoplay, PlaysBattlesInARowThroughTheResultWindowAndTheMap) {
  struct Case {
    const char* fixture;
    const char* flags;
    int battles;
    const char* outcome;
  };
  for (const Case& c :
       {Case{"easy", "", 9, "stage 0 won "}, Case{"impossible", "", 9, "stage 0 lost "},
        Case{"held", "--idle", 2, "stage 0 lost stars 0 time 1200."}}) {
    SCOPED_TRACE(c.fixture);
    const engine::testing::TestFolder folder;
    const std::string battles = std::to_string(c.battles);
    const AutoplayRun run =
        Autoplay(folder, "--battles " + battles + " --verbose --seed 5 " + c.flags + " --assets '" +
                             Fixture(c.fixture) + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CountLines(run.lines, c.outcome), c.battles) << run.lines;
    EXPECT_EQ(CountLines(run.lines, "stage "), c.battles) << run.lines;
    // Back on the map after every battle, the last one included.
    EXPECT_NE(run.errors.find("D/autoplay: after battle " + battles + ": resident "),
              std::string::npos)
        << run.errors;
  }
}

TEST(Autoplay, ALockedStageEndsARunOfBattlesWithTwo) {
  const engine::testing::TestFolder folder;
  // A new player loses stage 3 and has only stage 0 open on the map for the second battle.
  const AutoplayRun run = Autoplay(folder, "--battles 2 --stage 3 --idle --seed 1");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(CountLines(run.lines, "stage 3 lost "), 1) << run.lines;
  EXPECT_NE(run.errors.find("stage 3 is not open on the stage map"), std::string::npos)
      << run.errors;
}

TEST(Autoplay, TheSameSeedGivesTheSameResultLine) {
  const engine::testing::TestFolder first;
  // The second run gets its own folder, so nothing the first one wrote can carry over into its
  // result.
  const engine::testing::TestFolder second;
  const AutoplayRun a = Autoplay(first, "--stage 3 --roster earned --seed 11");
  const AutoplayRun b = Autoplay(second, "--stage 3 --roster earned --seed 11");
  // Checked before the lines are compared, since two runs that both failed with no output would
  // also be equal.
  ASSERT_EQ(a.exitCode, 0) << a.errors;
  EXPECT_EQ(a.lines.rfind("stage 3 ", 0), 0U) << a.lines;
  EXPECT_EQ(a.lines, b.lines);
}

TEST(Autoplay, AnIdleBotLosesTheFirstStage) {
  const engine::testing::TestFolder folder;
  const AutoplayRun run = Autoplay(folder, "--idle --seed 1");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.lines.rfind("stage 0 lost stars 0 ", 0), 0U) << run.lines;
}

TEST(Autoplay, NeverPlaysOnSavedProgress) {
  const engine::testing::TestFolder folder;
  // Plain text stands where the settings would be; the run must refuse it with exit 2, and the
  // same text must still be there afterwards.
  const std::string saved = folder.write("data/settings.db", "a player's progress");
  const AutoplayRun run = Autoplay(folder, "--data-dir '" + folder.path("data") + "'");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("holds saved progress"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFile(saved), "a player's progress");
}

TEST(Autoplay, FlagsThatDoNotGoTogetherExitWithTwo) {
  for (const std::string flags :
       {"--campaign --stage 2", "--campaign --roster max", "--roster best",
        "--stage 0 --place 11@4", "--stage 99", "--battles 0", "--battles 2 --campaign"}) {
    SCOPED_TRACE(flags);
    const engine::testing::TestFolder folder;
    const AutoplayRun run = Autoplay(folder, flags);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("varnok: "), std::string::npos) << run.errors;
  }
}

}  // namespace
