#include "RunJournal.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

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
  if (options_.resume && options_.record == options_.ownJournal) {
    resuming_ = options_.ownJournal + ".resuming";
  }
  recorder_ = JournalRecorder::Open(resuming_.empty() ? options_.record : resuming_, header);
  if (!recorder_) return false;
  events_ = &events;
  events.setObserver(recorder_.get());
  hookStore();
  return true;
}

void RunJournal::hookStore() {
  engine::SettingsStore::shared().setBeforeWrite([this](const std::string& key) {
    if (recorder_) recorder_->BeforeStoreWrite();
    if (options_.resume && replay_ && !replay_->storeWrites.empty() &&
        frame_ == replay_->storeWrites.back()) {
      lastWrites_.insert(key);
    }
  });
}

void RunJournal::takeUpStoredProgress() {
  std::unique_ptr<engine::SettingsStore> stored =
      engine::SettingsStore::open(options_.dataDir + "/settings.db");
  completeLastWrites(*stored);
  engine::SettingsStore::setShared(std::move(stored));
  hookStore();
  if (resuming_.empty()) return;
  std::error_code error;
  std::filesystem::rename(resuming_, options_.ownJournal, error);
  if (!error) {
    resuming_.clear();
  } else {
    std::fprintf(stderr, "varnok: cannot put the journal %s in place of %s: %s\n",
                 resuming_.c_str(), options_.ownJournal.c_str(), error.message().c_str());
  }
}

// The killed run's journal names the frame of its last writes before it made them, so those
// writes may have been cut short by the kill; every earlier one was done. The playback wrote the
// same values: they are written again, which leaves them as they were if they had landed.
void RunJournal::completeLastWrites(engine::SettingsStore& stored) const {
  if (lastWrites_.empty()) return;
  std::map<std::string, engine::SettingsEntry> replayed;
  for (engine::SettingsEntry& entry : engine::SettingsStore::shared().entries()) {
    replayed.emplace(entry.key, std::move(entry));
  }
  const bool done = stored.transaction([&] {
    for (const std::string& key : lastWrites_) {
      const auto entry = replayed.find(key);
      const bool written =
          entry == replayed.end() ? stored.remove(key) : stored.setEntry(entry->second);
      if (!written) return false;
    }
    return true;
  });
  if (!done) {
    std::fprintf(stderr, "varnok: cannot complete the killed run's last writes in %s\n",
                 stored.path().c_str());
  }
}

void RunJournal::beforeFrame(uint64_t frame) {
  frame_ = frame;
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
  // The store may outlive the journal.
  engine::SettingsStore::shared().setBeforeWrite(nullptr);
  if (recorder_) recorder_->End(lastFrame_);
  std::error_code error;
  // A resumed run that ended before its playback was done: its own journal says as much.
  if (!resuming_.empty()) std::filesystem::remove(resuming_, error);
  if (options_.ownJournal.empty()) return;
  // The run's own journal has done its work, unless a resume went astray: that one is kept aside.
  if (differed_) {
    std::filesystem::rename(options_.ownJournal, options_.ownJournal + ".bad", error);
  } else {
    std::filesystem::remove(options_.ownJournal, error);
  }
  if (error) {
    std::fprintf(stderr, "varnok: cannot remove the journal %s: %s\n", options_.ownJournal.c_str(),
                 error.message().c_str());
  }
}

bool RunJournal::replaying(uint64_t frame) const {
  return replay_ && frame <= replay_->LastFrame();
}

bool RunJournal::playingBack(uint64_t frame) {
  if (!options_.resume || !replaying(frame)) return false;
  if (!replaying(frame + 1)) takeUpStoredProgress();
  return true;
}

int RunJournal::exitCode() const {
  // A differing replay outranks a failed recording.
  if (differed_) return 3;
  return recorder_ && recorder_->Failed() ? 1 : 0;
}

std::optional<uint64_t> RunJournal::frames(uint64_t first) const {
  if (replay_ && !options_.resume) return first + replay_->LastFrame() + 1;
  return options_.frames;
}

}  // namespace varnok
