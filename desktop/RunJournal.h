// desktop: RunJournal, the journal side of one run: it records the run's input and battle
// digests with --record, or plays a journal's input back and checks its digests with --replay.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "PlayerOptions.h"
#include "engine/event/EventDispatcher.h"
#include "journal/JournalPlayback.h"
#include "journal/JournalRecorder.h"

namespace varnok {

class RunJournal {
 public:
  // `replay` is not owned and must outlive the run.
  RunJournal(const PlayerOptions& options, const sJournal* replay);
  // Takes the recorder off the dispatcher, however the run ended.
  ~RunJournal();
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;
  // Seeds the shared generator (the journal's seed, the options' or the generator's default)
  // and starts recording when asked for, the header taken from the shared settings store;
  // false, with the reason on stderr, when the journal cannot be written.
  bool start(engine::EventDispatcher& events);
  // Before the frame's events are pumped.
  void beforeFrame(uint64_t frame);
  // After the frame's own events: the replayed ones.
  void deliver(uint64_t frame, engine::EventDispatcher& events);
  // After the frame was stepped: false, with the frame on stderr, when a replay differs.
  bool afterFrame(uint64_t frame);
  // The end mark goes in after the last frame stepped.
  void end();
  // The run's exit code as far as the journal goes: 3 when a replay differed, 1 when the
  // journal could not be written, otherwise 0.
  int exitCode() const;
  // How many frames the run lasts: a replay's own, else the options'.
  std::optional<uint64_t> frames() const;

 private:
  const PlayerOptions& options_;
  const sJournal* replay_;
  engine::EventDispatcher* events_ = nullptr;
  std::unique_ptr<JournalRecorder> recorder_;
  std::optional<JournalPlayback> playback_;
  uint64_t lastFrame_ = 0;
  bool differed_ = false;
};

}  // namespace varnok
