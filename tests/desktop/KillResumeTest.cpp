// A battle in a player process killed by SIGKILL, then resumed at the next start through the
// resume window, ends as the same battle never killed: the same journal to its last frame and
// the same stored progress, whether the kill came mid-battle, just as the win was stored, or
// again while the resumed run went on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX's, not <csignal>'s
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/PlayerRun.h"
#include "support/TestFolder.h"

namespace {

// A won battle of stage 0 (the victory is stored near frame 3,800) with a fighter bought by
// touch; killed, it is journalled where an ordinary start journals.
const std::string kBattle =
    "--headless --stage 0 --place 25@4 --place 25@6 --seed 3 --tap 48,54@130 --tap 140,240@135 ";
constexpr uint64_t kFrames = 4200;
const std::string kAssets = std::string("--assets '") + VARNOK_TEST_ASSETS + "' ";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The player started with the flags, its output dropped.
pid_t StartPlayer(const std::vector<std::string>& flags) {
  std::vector<std::string> words = player_launch::words();
  for (const std::string& word : Words(engine::testing::configPortFlag())) words.push_back(word);
  words.insert(words.end(), flags.begin(), flags.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The player started with the flags and its data in the folder, killed with SIGKILL as soon as
// one of the files holds its mark; false when that never came (it ended first, or did not start).
bool KillOnceAFileHolds(const engine::testing::TestFolder& folder, const std::string& flags,
                        const std::vector<std::pair<std::string, std::string>>& fileMarks) {
  std::vector<std::string> words = Words(flags);
  words.insert(words.end(), {"--data-dir", folder.path("data"), "--assets", VARNOK_TEST_ASSETS});
  const pid_t pid = StartPlayer(words);
  if (pid <= 0) return false;
  const auto holds = [&] {
    return std::any_of(fileMarks.begin(), fileMarks.end(), [](const auto& fileMark) {
      return FileText(fileMark.first).find(fileMark.second) != std::string::npos;
    });
  };
  bool reached = false;
  // A battle runs for about a second unseen; the bound only stops a run that never gets there.
  for (int polls = 0; polls < 100000 && !reached; ++polls) {
    reached = holds();
    if (!reached) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The frame of the journal's last store write; 0 for none.
uint64_t LastWriteFrame(const std::string& journal) {
  const size_t line = journal.rfind("\ns ");
  return line == std::string::npos ? 0 : std::stoull(journal.substr(line + 3));
}

TEST(KillResume, AKilledBattleResumedThroughTheWindowEndsAsOneNeverKilled) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const std::string database = folder.path("data/settings.db");
  const std::string start = folder.path("start.db");
  std::filesystem::copy_file(database, start);
  const std::string whole = folder.path("whole.journal");
  const std::string frames = "--frames " + std::to_string(kFrames) + " ";
  ASSERT_EQ(play(folder, kAssets + kBattle + frames + "--record '" + whole + "'").exitCode, 0);
  const std::string wholeText = FileText(whole);
  const std::string wholeProgress = StoredValues(folder);
  const uint64_t victory = LastWriteFrame(wholeText);
  ASSERT_GT(victory, 1200u) << "the battle stores its victory well after the mid-battle kill";

  const std::string journal = folder.path("data/battle.journal");
  const std::string resuming = journal + ".resuming";
  const std::string battle = kBattle + "--record " + journal;
  // The resumed run killed in turn, while it plays the journal back or after it took it up.
  const std::string resume = "--headless --resume";
  struct Kill {
    const char* name;
    std::string flags;
    std::vector<std::pair<std::string, std::string>> marks;
  };
  const std::vector<std::vector<Kill>> cases = {
      {{"mid-battle", battle, {{journal, "\nd 1199 "}}}},
      // The write itself done, under way or not begun.
      {{"as the victory is stored", battle, {{journal, "\ns " + std::to_string(victory) + "\n"}}}},
      {{"mid-battle", battle, {{journal, "\nd 1199 "}}},
       {"resumed, then again", resume, {{resuming, "\nd 599 "}, {journal, "\nd 1799 "}}}},
  };
  for (const std::vector<Kill>& kills : cases) {
    std::filesystem::copy_file(start, database, std::filesystem::copy_options::overwrite_existing);
    for (const Kill& kill : kills) {
      SCOPED_TRACE(kill.name);
      ASSERT_TRUE(KillOnceAFileHolds(folder, kill.flags, kill.marks));
      ASSERT_TRUE(std::filesystem::exists(journal)) << "the killed run's journal stays";
    }
    const std::string resumed = folder.path("resumed.journal");
    // The window's Resume button, tapped in its third frame: the game starts at frame 3.
    std::string flags = kAssets + "--headless --tap 266,170@2 --frames ";
    flags += std::to_string(kFrames + 3) + " --record '" + resumed + "'";
    const PlayerRun run = play(folder, flags);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(FileText(resumed), wholeText);
    EXPECT_EQ(StoredValues(folder), wholeProgress);
    EXPECT_FALSE(std::filesystem::exists(journal));
  }
}

}  // namespace
