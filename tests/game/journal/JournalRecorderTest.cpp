// The recorder writes what the dispatcher is given into a real file, flushing at each input and
// at least once a second; the playback gives a journal's inputs back to a dispatcher as they came.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "journal/JournalPlayback.h"
#include "journal/JournalRecorder.h"
#include "support/TestFolder.h"

namespace {

// Opens the file anew on each call, so it sees what the recorder has flushed and misses what is
// still buffered. Binary mode keeps the line ends as written.
std::string FileText(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

TEST(JournalRecorder, AnInputReachesTheFileAtOnceADigestWithinASecond) {
  const engine::testing::TestFolder folder;
  const std::string path = folder.path("run.journal");
  sJournal header;
  header.seed = 7;
  std::unique_ptr<JournalRecorder> recorder = JournalRecorder::Open(path, header);
  ASSERT_TRUE(recorder);
  engine::EventDispatcher events;
  // The recorder hears inputs as the dispatcher's observer, so the key press below is recorded
  // without a direct call to the recorder.
  events.setObserver(recorder.get());
  // The frame has to be set before the dispatch: it is the 3 in the line "k 3 p 6".
  recorder->SetFrame(3);
  events.dispatchKeyPressed(6);
  EXPECT_NE(FileText(path).find("k 3 p 6\n"), std::string::npos);
  recorder->AddDigest(4, 0xabc);
  // The key flushed the file at frame 3. Frame 62 is 59 frames later, so the digest of frame 4 is
  // still held back; frame 63 is 60 frames later, a full second at 60 frames a second, and brings
  // it out.
  recorder->SetFrame(62);
  EXPECT_EQ(FileText(path).find("d 4 "), std::string::npos);
  recorder->SetFrame(63);
  EXPECT_NE(FileText(path).find("d 4 0000000000000abc\n"), std::string::npos);
  recorder->End(63);
  const sJournalRead read = ParseJournal(FileText(path));
  ASSERT_TRUE(read.journal) << read.error;
  EXPECT_EQ(read.journal->seed, 7u);
  EXPECT_EQ(read.journal->end, 63u);
}

// Hooked to a real store, the journal names each frame that writes, in the file before the write
// is made: a killed run's journal covers every write it made. Several writes in a frame make one
// line.
TEST(JournalRecorder, AFrameThatWritesTheStoreIsInTheFileBeforeTheWrite) {
  const engine::testing::TestFolder folder;
  const std::string path = folder.path("run.journal");
  std::unique_ptr<JournalRecorder> recorder = JournalRecorder::Open(path, sJournal{});
  ASSERT_TRUE(recorder);
  const std::unique_ptr<engine::SettingsStore> store =
      engine::SettingsStore::open(folder.path("settings.db"));
  std::vector<std::string> seenBefore;
  store->setBeforeWrite([&](const std::string& /*key*/) {
    recorder->BeforeStoreWrite();
    seenBefore.push_back(FileText(path).substr(FileText(path).find("start\n") + 6));
  });
  recorder->SetFrame(5);
  ASSERT_TRUE(store->setInt("a", 1));
  ASSERT_TRUE(store->setInt("b", 2));
  recorder->SetFrame(9);
  ASSERT_TRUE(store->transaction([&] { return store->setInt("a", 3); }));
  EXPECT_EQ(seenBefore, (std::vector<std::string>{"s 5\n", "s 5\n", "s 5\ns 9\n"}));
  store->setBeforeWrite(nullptr);
  recorder->End(9);
  const sJournalRead read = ParseJournal(FileText(path));
  ASSERT_TRUE(read.journal) << read.error;
  EXPECT_EQ(read.journal->storeWrites, (std::vector<uint64_t>{5, 9}));
}

TEST(JournalRecorder, AFileThatCannotBeMadeGivesNoRecorder) {
  const engine::testing::TestFolder folder;
  // Open() does not create the missing folders; it returns null, which callers must check before
  // use.
  EXPECT_FALSE(JournalRecorder::Open(folder.path("missing/dir/run.journal"), sJournal{}));
}

// Played back into a dispatcher that records, a journal comes out as it went in, and the
// listeners hear touches with the start and previous locations they had.
TEST(JournalPlayback, DeliversEachFramesInputsAsTheyWereRecorded) {
  sJournal journal;
  // Two fingers overlap, and frames 2, 5 and 6 hold two inputs, so order within a frame is tested
  // too. For a key the fourth field is the key code, and the locations stay 0.
  journal.inputs = {{'t', 2, 'b', 0, 10, 20}, {'t', 2, 'b', 1, 50, 60}, {'t', 4, 'm', 0, 12, 22},
                    {'t', 5, 'm', 0, 15, 25}, {'k', 5, 'p', 6, 0, 0},   {'t', 6, 'e', 0, 15, 25},
                    {'t', 6, 'c', 1, 50, 60}};
  journal.digests = {{3, 0x11}, {5, 0x22}};
  const engine::testing::TestFolder folder;
  const std::string path = folder.path("again.journal");
  std::unique_ptr<JournalRecorder> recorder = JournalRecorder::Open(path, sJournal{});
  ASSERT_TRUE(recorder);
  engine::EventDispatcher events;
  events.setObserver(recorder.get());
  std::vector<std::string> heard;
  auto listener = engine::TouchListener::create();
  listener->onBegan = [](const engine::Touch&) { return true; };
  // A journal line carries just the current location, so the start and previous ones heard here
  // have to be worked out by the playback, per touch id.
  listener->onMoved = [&heard](const engine::Touch& touch) {
    heard.push_back(std::to_string(touch.startLocation.x) + "," +
                    std::to_string(touch.previousLocation.x) + "," +
                    std::to_string(touch.location.x));
  };
  events.addListener(listener, 1);

  JournalPlayback playback(journal);
  std::vector<uint64_t> expected;
  // Runs past the last input, in frame 6, and through frames without input, which must deliver
  // nothing.
  for (uint64_t frame = 0; frame < 8; ++frame) {
    // Set before Deliver(), or the new journal would stamp the inputs with the frame before.
    recorder->SetFrame(frame);
    playback.Deliver(frame, events);
    // Holds a value just for the frames that have a digest, here 3 and 5.
    if (const std::optional<uint64_t> digest = playback.Expected(frame)) expected.push_back(frame);
  }
  recorder->End(7);
  EXPECT_EQ(expected, (std::vector<uint64_t>{3, 5}));
  // Finger 0 goes down at x 10. Its first move gives start 10, previous 10, now 12; the second
  // gives start 10, previous 12, now 15.
  EXPECT_EQ(heard, (std::vector<std::string>{"10.000000,10.000000,12.000000",
                                             "10.000000,12.000000,15.000000"}));
  const sJournalRead read = ParseJournal(FileText(path));
  ASSERT_TRUE(read.journal) << read.error;
  ASSERT_EQ(read.journal->inputs.size(), journal.inputs.size());
  for (size_t i = 0; i < journal.inputs.size(); ++i) {
    // Comparing the formatted lines covers whatever the format writes of an input.
    EXPECT_EQ(FormatJournalInput(read.journal->inputs[i]), FormatJournalInput(journal.inputs[i]));
  }
}

}  // namespace
