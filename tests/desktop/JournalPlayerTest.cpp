// The player's --record and --replay: a recorded battle plays back to the same digests, the
// committed golden journal still does, and a journal that cannot be trusted is refused with
// exit 2 (or 3 where the game runs differently) without touching the stored progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/PlayerRun.h"
#include "engine/io/SettingsStore.h"
#include "support/TestFolder.h"

namespace {

const std::string kAssets = std::string("--assets '") + VARNOK_TEST_ASSETS + "' ";
// A second stored run: its save values at the start are those the first one left.
const std::string kBattle = kAssets + "--headless --stage 0 --frames 900 --place 11@4 ";

TEST(JournalPlayer, ARecordedBattleReplaysToTheSameDigestsWithoutTouchingTheProgress) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  ASSERT_EQ(play(folder, kBattle).exitCode, 0);
  const std::string journal = folder.path("battle.journal");
  const PlayerRun recorded = play(
      folder, kBattle + "--seed 3 --tap 48,54@130 --tap 140,240@135 --record '" + journal + "'");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
  const std::string text = FileText(journal);
  EXPECT_NE(text.find("\nsave "), std::string::npos);
  EXPECT_NE(text.find("\nt 135 e 0 140 240\n"), std::string::npos);
  EXPECT_NE(text.find("\nend 899\n"), std::string::npos);
  // The battle moves: its digests differ.
  EXPECT_NE(text.substr(text.find("\nd 59 ") + 6, 16), text.substr(text.find("\nd 839 ") + 7, 16));

  const std::string before = StoredValues(folder);
  const PlayerRun replayed = play(folder, kAssets + "--headless --replay '" + journal + "'");
  EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
  EXPECT_EQ(StoredValues(folder), before);

  // A killed run's journal ends without its mark: it plays to its last whole line.
  WriteFile(journal, text.substr(0, text.find("d 599 ")));
  const PlayerRun killed = play(folder, kAssets + "--headless --replay '" + journal + "'");
  EXPECT_EQ(killed.exitCode, 0) << killed.errors;
}

// Re-recorded on purpose only, when the game is meant to play differently (see README.md).
TEST(JournalPlayer, TheGoldenJournalOfAHudBattleStillReplays) {
  const engine::testing::TestFolder folder;
  const std::string golden = std::string(VARNOK_TEST_FIXTURES) + "/journal/stage0-hud.journal";
  const PlayerRun run = play(folder, kAssets + "--headless --replay '" + golden + "'");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST(JournalPlayer, UntrustworthyJournalsAreRefusedAndLeaveTheProgressAlone) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const std::string journal = folder.path("battle.journal");
  ASSERT_EQ(play(folder, kBattle + "--record '" + journal + "'").exitCode, 0);
  const std::string text = FileText(journal);
  const size_t digest = text.find("\nd 359 ") + 7;
  const size_t data = text.find("\ndata ") + 6;
  struct Case {
    const char* name;
    std::string text;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"another state", text.substr(0, digest) + "0000000000000001" + text.substr(digest + 16), 3,
       "differs from its journal at frame 359"},
      {"cut in a line", text.substr(0, text.size() - 3), 2, "cut short at line"},
      {"another version", "varnok-journal 9" + text.substr(text.find('\n')), 2,
       "journal version 9 is not 2"},
      {"other data files", text.substr(0, data) + "0000000000000001" + text.substr(data + 16), 2,
       "recorded with other data files"},
      {"damaged", text.substr(0, digest) + "zz" + text.substr(digest + 2), 2, "damaged at line"},
  };
  const std::string before = StoredValues(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(journal, c.text);
    const PlayerRun run = play(folder, kAssets + "--headless --replay '" + journal + "'");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
  const PlayerRun missing =
      play(folder, kAssets + "--headless --replay '" + folder.path("none.journal") + "'");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.errors.find("cannot read the journal"), std::string::npos) << missing.errors;
  EXPECT_EQ(StoredValues(folder), before);
}

}  // namespace
