// desktop: RunJournal, the journal side of one run: it records the run's input, battle digests
// and the frames that write the stored progress (with --record and into the data dir's own
// journal), or plays a journal's input back and checks its digests (--replay, and a resume).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "PlayerOptions.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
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
  // and starts recording when asked for, the header taken from the shared settings store, whose
  // writes the journal then announces; false, with the reason on stderr, when the journal cannot
  // be written. A resumed run records beside its own journal until the playback is done, so that
  // a kill meanwhile leaves the whole journal.
  bool start(engine::EventDispatcher& events);
  // Before the frame's events are pumped.
  void beforeFrame(uint64_t frame);
  // After the frame's own events: the replayed ones.
  void deliver(uint64_t frame, engine::EventDispatcher& events);
  // After the frame was stepped: false, with the frame on stderr, when a replay differs.
  bool afterFrame(uint64_t frame);
  // The end mark goes in after the last frame stepped; the run's own journal then goes.
  void end();
  // Whether the frame is still one of the journal played back.
  bool replaying(uint64_t frame) const;
  // Whether the frame is one of a resumed run's journal, played back unseen. After the last one
  // the run takes up the stored progress, which the killed run left as it stood at that frame.
  bool playingBack(uint64_t frame);
  // The run's exit code as far as the journal goes: 3 when a replay differed, 1 when the
  // journal could not be written, otherwise 0.
  int exitCode() const;
  // How many frames the run lasts when its game starts at the run's frame `first`: a replay's
  // own, else (a resumed run too) the options'.
  std::optional<uint64_t> frames(uint64_t first) const;

 private:
  const PlayerOptions& options_;
  const sJournal* replay_;
  engine::EventDispatcher* events_ = nullptr;
  std::unique_ptr<JournalRecorder> recorder_;
  std::optional<JournalPlayback> playback_;
  uint64_t lastFrame_ = 0;
  bool differed_ = false;
  // Where a resumed run records until its playback is done; empty otherwise.
  std::string resuming_;
  // The frame being stepped, and the keys the playback wrote in the killed run's last frame
  // that wrote.
  uint64_t frame_ = 0;
  std::set<std::string> lastWrites_;

  // The shared store announces its writes to the journal.
  void hookStore();
  void takeUpStoredProgress();
  void completeLastWrites(engine::SettingsStore& stored) const;
};

}  // namespace varnok
