// journal: JournalPlayback, gives a journal's inputs back to the engine frame by frame and
// names the digest each frame must reach.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/event/EventDispatcher.h"
#include "journal/Journal.h"

class JournalPlayback {
 public:
  explicit JournalPlayback(const sJournal& journal) : m_journal(journal) {}

  // Dispatches the inputs recorded for the frame, in their order; a touch's start and previous
  // locations are those it had, as the backend would give them.
  void Deliver(uint64_t frame, engine::EventDispatcher& events);
  // The digest recorded after the frame was stepped; none when there is none.
  std::optional<uint64_t> Expected(uint64_t frame);

 private:
  const sJournal& m_journal;
  size_t m_nextInput = 0;
  size_t m_nextDigest = 0;
  std::map<int, engine::Touch> m_touches;
};
