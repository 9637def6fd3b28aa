/*
 * Carries a run into a journal, out of one, or both, frame by frame. start() comes first: it seeds
 * the generator and makes the recorder the dispatcher's observer. beforeFrame() then gives the
 * recorder the frame number ahead of that frame's events, and afterFrame() keeps the last number
 * for end() and reports the first digest that differs.
 */
#include "RunJournal.h"

#include <cstdio>

#include "engine/base/Random.h"
#include "engine/io/SettingsStore.h"
#include "journal/BattleDigest.h"
#include "journal/DataDigest.h"

namespace varnok {
namespace {

// The generator's seed when a run is given none.
constexpr uint32_t kDefaultSeed = 5489u;
// A state digest goes into the journal once a second of battle.
constexpr uint64_t kDigestFrames = 60;

}  // namespace

RunJournal::RunJournal(const PlayerOptions& options, const sJournal* replay)
    : options_(options), replay_(replay) {
  if (replay_) playback_.emplace(*replay_);
}

RunJournal::~RunJournal() {
  // The body runs before recorder_ is destroyed, so the dispatcher keeps no dangling pointer; the
  // dispatcher must still be alive here.
  if (events_) events_->setObserver(nullptr);
}

bool RunJournal::start(engine::EventDispatcher& events) {
  const uint32_t seed = replay_ ? replay_->seed : options_.seed.value_or(kDefaultSeed);
  engine::Random::shared().seed(seed);
  if (options_.record.empty()) return true;
  sJournal header;
  header.seed = seed;
  header.dataDigest = DataFilesDigest(options_.assets);
  header.save = engine::SettingsStore::shared().entries();
  header.stage = options_.stage;
  for (const UnitPlacement& place : options_.placements) {
    header.placements.push_back({place.unitID, place.position});
  }
  recorder_ = JournalRecorder::Open(options_.record, header);
  events_ = &events;
  events.setObserver(recorder_.get());
  return recorder_ != nullptr;
}

void RunJournal::beforeFrame(uint64_t frame) {
  if (recorder_) recorder_->SetFrame(frame);
}

void RunJournal::deliver(uint64_t frame, engine::EventDispatcher& events) {
  if (playback_) playback_->Deliver(frame, events);
}

bool RunJournal::afterFrame(uint64_t frame) {
  lastFrame_ = frame;
  // Frames count from zero: digests fall on frames 59, 119 and so on, if there is one to take.
  if (recorder_ && (frame + 1) % kDigestFrames == 0) {
    if (const std::optional<uint64_t> digest = CurrentBattleDigest()) {
      recorder_->AddDigest(frame, *digest);
    }
  }
  if (!playback_) return true;
  const std::optional<uint64_t> expected = playback_->Expected(frame);
  // Frames without a stored digest pass; an empty current digest never equals a stored one, so it
  // counts as a difference.
  if (!expected || CurrentBattleDigest() == expected) return true;
  differed_ = true;
  std::fprintf(stderr, "varnok: the replay differs from its journal at frame %llu\n",
               static_cast<unsigned long long>(frame));
  return false;
}

void RunJournal::end() {
  if (recorder_) recorder_->End(lastFrame_);
}

int RunJournal::exitCode() const {
  // A differing replay outranks a failed recording.
  if (differed_) return 3;
  return recorder_ && recorder_->Failed() ? 1 : 0;
}

std::optional<uint64_t> RunJournal::frames() const {
  // A last frame of 599 means 600 frames.
  if (replay_) return replay_->LastFrame() + 1;
  return options_.frames;
}

}  // namespace varnok
