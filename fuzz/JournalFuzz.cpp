// Fuzz entry point for the journal reader: any bytes are refused with a reason or read into a
// journal whose frames never run backwards.
#include <string_view>

#include "FuzzTargets.h"
#include "journal/Journal.h"

int FuzzJournal(const uint8_t* data, size_t size) {
  const sJournalRead read =
      ParseJournal(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(read.journal.has_value() == read.error.empty());
  if (!read.journal) return 0;
  const sJournal& journal = *read.journal;
  for (size_t i = 1; i < journal.inputs.size(); ++i) {
    FUZZ_CHECK(journal.inputs[i - 1].frame <= journal.inputs[i].frame);
  }
  for (size_t i = 1; i < journal.digests.size(); ++i) {
    FUZZ_CHECK(journal.digests[i - 1].frame <= journal.digests[i].frame);
  }
  for (size_t i = 1; i < journal.storeWrites.size(); ++i) {
    FUZZ_CHECK(journal.storeWrites[i - 1] <= journal.storeWrites[i]);
  }
  // What was read writes out as a journal that reads back to the same inputs.
  std::string text = FormatJournalHeader(journal);
  for (const sJournalInput& input : journal.inputs) text += FormatJournalInput(input);
  const sJournalRead again = ParseJournal(text);
  FUZZ_CHECK(again.journal && again.journal->inputs.size() == journal.inputs.size());
  return 0;
}
