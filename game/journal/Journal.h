// journal: the input journal of a run: what a battle started from (seed, data files, save
// values, the stage shortcut) and every input with its frame, with state digests along the way.
// The text format is in docs/formats.md; ParseJournal never trusts its input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/SettingsStore.h"

struct sJournalInput {
  // 't' a touch, 'k' a key.
  char kind = 't';
  uint64_t frame = 0;
  // Touches: 'b' began, 'm' moved, 'e' ended, 'c' cancelled. Keys: 'p' pressed, 'r' released.
  char phase = 'b';
  int id = 0;  // the touch's id or the key code
  float x = 0;
  float y = 0;
};

struct sJournalDigest {
  uint64_t frame = 0;
  uint64_t value = 0;
};

struct sJournalPlacement {
  int unit = 0;
  int position = 0;
};

struct sJournal {
  static constexpr int s_nVersion = 2;
  uint32_t seed = 0;
  uint64_t dataDigest = 0;
  std::vector<engine::SettingsEntry> save;
  std::optional<int> stage;
  std::vector<sJournalPlacement> placements;
  std::vector<sJournalInput> inputs;    // in frame order
  std::vector<sJournalDigest> digests;  // in frame order
  // The frames in which the run wrote its stored progress, in order.
  std::vector<uint64_t> storeWrites;
  // The frame of the end mark; none for a run that never wrote one (killed).
  std::optional<uint64_t> end;

  // The last frame the journal speaks of.
  uint64_t LastFrame() const;
};

struct sJournalRead {
  std::optional<sJournal> journal;
  std::string error;  // why it was refused, naming the line
};

// The journal's header lines (version to the save values' close).
std::string FormatJournalHeader(const sJournal& journal);
std::string FormatJournalInput(const sJournalInput& input);
std::string FormatJournalDigest(const sJournalDigest& digest);
std::string FormatJournalStoreWrite(uint64_t frame);
std::string FormatJournalEnd(uint64_t frame);

// A foreign version, a damaged or out-of-order line, or a last line cut short refuses it all.
sJournalRead ParseJournal(std::string_view text);
// The journal of a run that was killed, to resume it: a last line cut short is dropped (the run
// goes on from its last whole line); a journal with its end mark is refused, its run finished.
sJournalRead ParseUnfinishedJournal(std::string_view text);
