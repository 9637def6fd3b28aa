// The journal's text: what is written reads back the same, and a damaged or cut journal is
// refused rather than half believed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "journal/Journal.h"

namespace {

// A sample journal is built in memory, turned into text with the Format functions and given back
// to the parsers, so writer and reader are checked against each other. Sample() supplies the
// values and Text() the lines; the tests then parse that text whole or cut at each byte, beside a
// set of damaged texts. ParseJournal refuses a text that ends inside a line, while
// ParseUnfinishedJournal drops the broken line and keeps those before it.
sJournal Sample() {
  sJournal journal;
  // Above 2147483647, so a reader going through a signed 32-bit integer would not give it back.
  journal.seed = 4000000000u;
  journal.dataDigest = 0x0123456789abcdefull;
  // The length 4 must be given, as a plain literal would end at its leading zero byte. The value
  // also holds a newline and a space, which must not split the line it is written in.
  journal.save = {{"GlobalData", 'b', std::string("\0\n \xff", 4)},
                  {"Music", 'i', "1"},
                  {"Volume", 'f', "0.75"},
                  {"Name", 's', "a b"},
                  {"Gone", 'n', ""}};
  journal.stage = 3;
  journal.placements = {{11, 4}, {12, 5}};
  // 0.1f has no exact binary form, so it compares equal after the round trip only if enough digits
  // are written.
  journal.inputs = {{'t', 10, 'b', 0, 48.5f, 54.25f},
                    {'t', 12, 'm', 0, 0.1f, -3.0f},
                    {'t', 12, 'e', 0, 0.1f, -3.0f},
                    {'k', 59, 'p', 6, 0, 0},
                    {'k', 61, 'r', 6, 0, 0}};
  journal.digests = {{59, 0xfeedull}, {119, 0}};
  journal.storeWrites = {12, 125};
  journal.end = 130;
  return journal;
}

// The body's lines in frame order, the recorder's order within a frame: inputs, store writes,
// the digest.
std::string Text(const sJournal& journal) {
  std::vector<std::pair<uint64_t, std::string>> lines;
  for (const sJournalInput& input : journal.inputs) {
    lines.emplace_back(input.frame, FormatJournalInput(input));
  }
  for (const uint64_t frame : journal.storeWrites) {
    lines.emplace_back(frame, FormatJournalStoreWrite(frame));
  }
  for (const sJournalDigest& digest : journal.digests) {
    lines.emplace_back(digest.frame, FormatJournalDigest(digest));
  }
  // The sort must be stable: frame 12 has two inputs and a store write, and std::sort could leave
  // them in another order than the one they were added in.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text = FormatJournalHeader(journal);
  for (const auto& line : lines) text += line.second;
  if (journal.end) text += FormatJournalEnd(*journal.end);
  return text;
}

void ExpectSameInputs(const std::vector<sJournalInput>& actual,
                      const std::vector<sJournalInput>& expected, size_t count) {
  // The count must not exceed expected.size(), since the loop indexes both vectors with it. The
  // cut tests pass the parsed size, to compare a prefix.
  ASSERT_EQ(actual.size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(actual[i].kind, expected[i].kind) << i;
    EXPECT_EQ(actual[i].frame, expected[i].frame) << i;
    EXPECT_EQ(actual[i].phase, expected[i].phase) << i;
    EXPECT_EQ(actual[i].id, expected[i].id) << i;
    EXPECT_EQ(actual[i].x, expected[i].x) << i;
    EXPECT_EQ(actual[i].y, expected[i].y) << i;
  }
}

TEST(Journal, ReadsBackWhatWasWritten) {
  const sJournal written = Sample();
  const sJournalRead read = ParseJournal(Text(written));
  ASSERT_TRUE(read.journal) << read.error;
  const sJournal& journal = *read.journal;
  EXPECT_EQ(journal.seed, written.seed);
  EXPECT_EQ(journal.dataDigest, written.dataDigest);
  ASSERT_EQ(journal.save.size(), written.save.size());
  for (size_t i = 0; i < written.save.size(); ++i) {
    EXPECT_EQ(journal.save[i].key, written.save[i].key);
    EXPECT_EQ(journal.save[i].type, written.save[i].type);
    EXPECT_EQ(journal.save[i].value, written.save[i].value);
  }
  EXPECT_EQ(journal.stage, 3);
  ASSERT_EQ(journal.placements.size(), 2u);
  EXPECT_EQ(journal.placements[1].unit, 12);
  EXPECT_EQ(journal.placements[1].position, 5);
  ExpectSameInputs(journal.inputs, written.inputs, written.inputs.size());
  ASSERT_EQ(journal.digests.size(), 2u);
  EXPECT_EQ(journal.digests[0].value, 0xfeedull);
  EXPECT_EQ(journal.digests[1].frame, 119u);
  EXPECT_EQ(journal.storeWrites, (std::vector<uint64_t>{12, 125}));
  EXPECT_EQ(journal.end, 130u);
  EXPECT_EQ(journal.LastFrame(), 130u);
  // Without the end mark the greatest frame mentioned counts: inputs reach 61, digests 119 and
  // store writes 125.
  sJournal unfinished = written;
  unfinished.end.reset();
  EXPECT_EQ(unfinished.LastFrame(), 125u) << "a store write is the last frame spoken of";
}

TEST(Journal, RefusesDamagedAndForeignJournalsNamingTheReason) {
  const std::string good = Text(Sample());
  const std::string body = good.substr(good.find("start\n"));
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "empty"},
      {"varnok-save 1\n", "not a journal"},
      {"varnok-journal 1\n" + good.substr(good.find('\n') + 1), "journal version 1 is not 2"},
      {"varnok-journal 2\nseed 12x\nstart\n", "damaged header at line 2"},
      {"varnok-journal 2\ndata 12\nstart\n", "damaged header at line 2"},
      {"varnok-journal 2\nsave 4g i 31\nstart\n", "damaged header at line 2"},
      {"varnok-journal 2\nseed 1\n", "cut short in its header"},
      {"varnok-journal 2\nstart\nt 5 x 0 1 2\n", "damaged at line 3"},
      {"varnok-journal 2\nstart\nt 5 b 0 1\n", "damaged at line 3"},
      {"varnok-journal 2\nstart\nk 5 p\n", "damaged at line 3"},
      {"varnok-journal 2\nstart\nd 5 0123\n", "damaged at line 3"},
      {"varnok-journal 2\nstart\ns 5x\n", "damaged at line 3"},
      {"varnok-journal 2\nstart\nt 9 b 0 1 2\nd 5 0000000000000001\n",
       "frames out of order at line 4"},
      {"varnok-journal 2\nstart\nend 9\nk 9 p 6\n", "damaged: line 4 follows the end mark"},
      {"varnok-journal 2\nstart\nk 9 p 6", "cut short at line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const sJournalRead read = ParseJournal(c.text);
    EXPECT_FALSE(read.journal);
    EXPECT_EQ(read.error, c.reason);
  }
}

// Cut anywhere, a journal is refused or, cut between lines, reads as the run up to that line:
// its inputs a prefix of the whole one's and no end mark.
TEST(Journal, ACutJournalIsRefusedOrReadsToItsLastWholeLine) {
  const sJournal whole = Sample();
  const std::string text = Text(whole);
  int accepted = 0;
  // The full length is left out, so the end line is never whole here and no accepted journal may
  // have an end.
  for (size_t size = 0; size < text.size(); ++size) {
    SCOPED_TRACE(size);
    const sJournalRead read = ParseJournal(std::string_view(text).substr(0, size));
    const bool lineEnd = size > 0 && text[size - 1] == '\n';
    const bool pastHeader = size >= text.find("start\n") + 6;
    ASSERT_EQ(read.journal.has_value(), lineEnd && pastHeader) << read.error;
    if (!read.journal) continue;
    ++accepted;
    EXPECT_FALSE(read.journal->end);
    ExpectSameInputs(read.journal->inputs, whole.inputs, read.journal->inputs.size());
  }
  EXPECT_EQ(accepted, 10);  // "start" and each of the nine body lines before the end mark
}

TEST(Journal, AKilledRunsJournalCutAnywhereResumesToItsLastWholeLine) {
  const sJournal whole = Sample();
  const std::string text = Text(whole);
  const size_t bodyAt = text.find("start\n") + 6;
  const size_t endAt = text.find("end ");
  // Here the full length is included: the whole text carries its end mark and must be refused as a
  // journal to resume.
  for (size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(size);
    const std::string_view cut = std::string_view(text).substr(0, size);
    const sJournalRead read = ParseUnfinishedJournal(cut);
    // With no newline in the cut, rfind gives npos, and adding 1 wraps it to 0: no whole line.
    const size_t wholeLines = cut.rfind('\n') + 1;
    ASSERT_EQ(read.journal.has_value(), wholeLines >= bodyAt && size < text.size()) << read.error;
    if (!read.journal) {
      EXPECT_FALSE(read.error.empty());
      continue;
    }
    // The frame of the last whole body line, or none but the header's.
    const std::string_view last = cut.substr(0, wholeLines);
    // The search starts at size - 2 to step over the newline that closes the last line, and so
    // finds the one before it.
    const size_t lineAt = last.rfind('\n', last.size() - 2) + 1;
    const std::string_view line = last.substr(lineAt);
    // substr(2) skips the kind letter and the space, and stoull stops after the digits, so a
    // digest line of frame 119 gives 119.
    const uint64_t frame = lineAt < bodyAt ? 0 : std::stoull(std::string(line.substr(2)));
    EXPECT_EQ(read.journal->LastFrame(), frame);
    ExpectSameInputs(read.journal->inputs, whole.inputs, read.journal->inputs.size());
    EXPECT_LE(wholeLines, endAt);
  }
}

}  // namespace
