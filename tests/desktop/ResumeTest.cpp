// Resuming a killed run: the journal an ordinary start leaves in the data dir when it is killed
// is offered at the next start; taken up, it is played back and the run goes on to the same end
// as one never killed; let go, it is discarded. A journal that cannot be trusted is put aside
// and the progress is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/PlayerRun.h"
#include "engine/io/SettingsStore.h"
#include "support/TestFolder.h"

namespace {

const std::string kAssets = std::string("--assets '") + VARNOK_TEST_ASSETS + "' ";
const std::string kBattle =
    kAssets + "--headless --stage 0 --place 11@4 --seed 3 --tap 48,54@130 --tap 140,240@135 ";

// The journal of five seconds of the battle, its end mark included; empty when it was not made.
std::string RecordedBattle(const engine::testing::TestFolder& folder) {
  const std::string recorded = folder.path("recorded.journal");
  if (play(folder, kBattle + "--frames 300 --record '" + recorded + "'").exitCode != 0) return {};
  return FileText(recorded);
}

// The progress as it was before the battle: the database file copied back.
class SavedProgress {
 public:
  explicit SavedProgress(const engine::testing::TestFolder& folder)
      : m_database(folder.path("data/settings.db")), m_copy(folder.path("settings.copy")) {
    std::filesystem::copy_file(m_database, m_copy);
  }
  void Restore() const {
    std::filesystem::copy_file(m_copy, m_database,
                               std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::string m_database;
  std::string m_copy;
};

TEST(Resume, AKilledBattleResumesToTheSameEndAsOneNeverKilled) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const SavedProgress start(folder);
  const std::string whole = folder.path("whole.journal");
  ASSERT_EQ(play(folder, kBattle + "--frames 900 --record '" + whole + "'").exitCode, 0);
  const std::string wholeText = FileText(whole);
  const std::string wholeProgress = StoredValues(folder);

  // The same battle stopped at frame 449 without its end mark, its last line cut at two places.
  const std::string own = folder.path("data/battle.journal");
  const std::string resumed = folder.path("resumed.journal");
  for (const size_t cut : {size_t{0}, size_t{7}}) {
    SCOPED_TRACE(cut);
    start.Restore();
    const std::string killed = folder.path("killed.journal");
    ASSERT_EQ(play(folder, kBattle + "--frames 450 --record '" + killed + "'").exitCode, 0);
    const std::string killedText = FileText(killed);
    const size_t endMark = killedText.rfind("end ");
    ASSERT_NE(endMark, std::string::npos);
    WriteFile(own, killedText.substr(0, endMark - cut));

    const PlayerRun run =
        play(folder, kAssets + "--headless --resume --frames 900 --record '" + resumed + "'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(FileText(resumed), wholeText);
    EXPECT_EQ(StoredValues(folder), wholeProgress);
    EXPECT_FALSE(std::filesystem::exists(own));
  }
}

TEST(Resume, DecliningDiscardsTheJournalAndLeavesTheProgressAlone) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const std::string text = RecordedBattle(folder);
  ASSERT_FALSE(text.empty());
  const std::string own = folder.path("data/battle.journal");
  WriteFile(own, text.substr(0, text.rfind("end ")));
  const std::string before = StoredValues(folder);
  const std::string fresh = folder.path("fresh.journal");
  const PlayerRun run =
      play(folder, kAssets + "--headless --no-resume --frames 60 --record '" + fresh + "'");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_FALSE(std::filesystem::exists(own + ".bad"));
  // The run started afresh from the menu: no stage in its journal.
  EXPECT_EQ(FileText(fresh).find("\nstage "), std::string::npos);
  EXPECT_EQ(StoredValues(folder), before);
}

// The resume window's buttons in design points, and the frame a tap answers in.
constexpr const char* kTapResume = "--tap 266,170@2 ";
constexpr const char* kTapLetGo = "--tap 454,170@2 ";
constexpr uint64_t kOfferFrames = 3;

// Asked in the window, a tap on Resume takes the battle up: the run's journal is the one never
// killed (the window's frames are not the game's); a tap on Let it go discards the journal and
// starts afresh at the menu; left unanswered, the journal stays for the next start.
TEST(Resume, TheWindowIsAnsweredByATouchOnItsButtons) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const SavedProgress start(folder);
  const std::string whole = folder.path("whole.journal");
  ASSERT_EQ(play(folder, kBattle + "--frames 600 --record '" + whole + "'").exitCode, 0);
  const std::string wholeText = FileText(whole);
  const std::string wholeProgress = StoredValues(folder);
  start.Restore();
  const std::string killed = folder.path("killed.journal");
  ASSERT_EQ(play(folder, kBattle + "--frames 300 --record '" + killed + "'").exitCode, 0);
  const std::string killedText = FileText(killed);
  const std::string unfinished = killedText.substr(0, killedText.rfind("end "));
  const std::string afterKill = StoredValues(folder);
  const std::string own = folder.path("data/battle.journal");
  const std::string frames = "--frames " + std::to_string(600 + kOfferFrames) + " ";
  const std::string recorded = folder.path("recorded.journal");
  const std::string run = kAssets + "--headless " + frames + "--record '" + recorded + "' ";

  WriteFile(own, unfinished);
  const PlayerRun unanswered = play(folder, kAssets + "--headless --frames 40");
  EXPECT_EQ(unanswered.exitCode, 0) << unanswered.errors;
  EXPECT_EQ(FileText(own), unfinished);
  EXPECT_EQ(StoredValues(folder), afterKill);

  const PlayerRun resumed = play(folder, run + kTapResume);
  EXPECT_EQ(resumed.exitCode, 0) << resumed.errors;
  EXPECT_EQ(FileText(recorded), wholeText);
  EXPECT_EQ(StoredValues(folder), wholeProgress);
  EXPECT_FALSE(std::filesystem::exists(own));

  start.Restore();
  WriteFile(own, unfinished);
  const PlayerRun letGo = play(folder, run + kTapLetGo);
  EXPECT_EQ(letGo.exitCode, 0) << letGo.errors;
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_FALSE(std::filesystem::exists(own + ".bad"));
  EXPECT_EQ(FileText(recorded).find("\nstage "), std::string::npos) << "afresh from the menu";
}

TEST(Resume, AnOrdinaryRunLeavesNoJournalWhenItEndsNormally) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const PlayerRun run = play(folder, kAssets + "--headless --frames 120");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.errors.empty()) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(folder.path("data/battle.journal")));
}

TEST(Resume, AJournalThatCannotBeTrustedIsPutAsideAndTheProgressLeftAlone) {
  const engine::testing::TestFolder folder;
  FinishGuide(folder);
  const std::string text = RecordedBattle(folder);
  ASSERT_FALSE(text.empty());
  const std::string unfinished = text.substr(0, text.rfind("end "));
  const size_t data = text.find("\ndata ") + 6;
  const size_t digest = text.find("\nd 119 ") + 7;
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"finished", text, "its run ended"},
      {"another version", "varnok-journal 9" + unfinished.substr(unfinished.find('\n')),
       "journal version 9 is not 2"},
      {"other data files",
       unfinished.substr(0, data) + "0000000000000001" + unfinished.substr(data + 16),
       "recorded with other data files"},
      {"damaged", unfinished.substr(0, digest) + "zz" + unfinished.substr(digest + 2),
       "damaged at line"},
      {"cut in its header", text.substr(0, text.find("\nstart") - 3), "cut short in its header"},
      {"not a journal", std::string("\x89PNG\r\n", 6), "not a journal"},
  };
  const std::string own = folder.path("data/battle.journal");
  const std::string before = StoredValues(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(own, c.text);
    const PlayerRun run = play(folder, kAssets + "--headless --frames 1");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("put aside as"), std::string::npos) << run.errors;
    EXPECT_EQ(FileText(own + ".bad"), c.text);
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_EQ(StoredValues(folder), before);
  }
}

}  // namespace
