/*
 * Runs callbacks for targets, either once per update or as keyed timers with an interval, a delay
 * and a repeat count. entries_ and pending_ own the entries, while a record in targets_ points at
 * a target's live ones and holds its pause flag. Removal unlinks an entry at once but only marks
 * it dead; the memory goes in the sweep that ends an update, so a callback can drop its own timer
 * while it runs. Entries added during an update wait in pending_ and first run in the next one.
 */
#include "engine/schedule/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times add up to a hair under their nominal sum; this keeps a timer due on the
// frame the caller expects.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

struct Scheduler::Entry {
  const void* target = nullptr;
  Target* owner = nullptr;  // the target's look-up record, valid while the entry lives
  std::string key;
  Callback callback;
  bool isUpdate = false;
  double interval = 0;
  double delay = 0;
  uint32_t remaining = kForever;
  // Unpaused time since the last call, or since scheduling while the delay still runs.
  double elapsed = 0;
  bool delayPassed = false;
  bool dead = false;
};

// A target's live entries: its update and its timers (few a target, so a list beats a map).
struct Scheduler::Target {
  Entry* update = nullptr;
  std::vector<Entry*> timers;
  bool paused = false;

  // A paused target without entries still needs its record, or the pause would be lost before
  // anything is scheduled.
  bool idle() const { return !update && timers.empty() && !paused; }
};

// Defined here because destroying the owned entries needs the complete Entry type.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::find(const void* target, const std::string& key, bool isUpdate) const {
  const auto found = targets_.find(target);
  if (found == targets_.end()) return nullptr;
  const Target& record = found->second;
  if (isUpdate) return record.update;
  for (Entry* timer : record.timers) {
    if (timer->key == key) return timer;
  }
  return nullptr;
}

void Scheduler::add(std::unique_ptr<Entry> entry) {
  // The old entry goes before the record is looked up: killing a target's last entry may erase the
  // record, and a reference taken earlier would dangle.
  if (Entry* old = find(entry->target, entry->key, entry->isUpdate)) kill(*old);
  Target& record = targets_[entry->target];
  entry->owner = &record;
  if (entry->isUpdate) {
    record.update = entry.get();
  } else {
    record.timers.push_back(entry.get());
  }
  (updating_ ? pending_ : entries_).push_back(std::move(entry));
}

void Scheduler::kill(Entry& entry) {
  // Must come first: once an entry is dead, its owner record may be gone.
  if (entry.dead) return;
  entry.dead = true;
  Target& record = *entry.owner;
  if (entry.isUpdate) {
    record.update = nullptr;
  } else {
    record.timers.erase(std::find(record.timers.begin(), record.timers.end(), &entry));
  }
  forgetIfIdle(entry.target);
}

void Scheduler::forgetIfIdle(const void* target) {
  const auto found = targets_.find(target);
  if (found != targets_.end() && found->second.idle()) targets_.erase(found);
}

void Scheduler::scheduleUpdate(const void* target, Callback callback) {
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->callback = std::move(callback);
  entry->isUpdate = true;
  add(std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
  if (Entry* entry = find(target, {}, true)) kill(*entry);
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback,
                         float interval, uint32_t times, float delay) {
  // Zero times also leaves alone a timer already running under this key.
  if (times == 0) return;
  auto entry = std::make_unique<Entry>();
  entry->target = target;
  entry->key = key;
  entry->callback = std::move(callback);
  entry->interval = std::max(0.0f, interval);
  entry->delay = std::max(0.0f, delay);
  entry->remaining = times;
  add(std::move(entry));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback callback,
                             float delay) {
  schedule(target, key, std::move(callback), 0, 1, delay);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  if (Entry* entry = find(target, key, false)) kill(*entry);
}

void Scheduler::unscheduleAll(const void* target) {
  const auto found = targets_.find(target);
  if (found == targets_.end()) return;
  Target& record = found->second;
  // Entries are marked directly, since kill() could erase the record in the middle of the loop.
  // Dropping the record also forgets a pause.
  if (record.update) record.update->dead = true;
  for (Entry* timer : record.timers) timer->dead = true;
  targets_.erase(found);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  return find(target, key, false) != nullptr;
}

bool Scheduler::hasUpdate(const void* target) const {
  return find(target, {}, true) != nullptr;
}

void Scheduler::setPaused(const void* target, bool paused) {
  if (paused) {
    targets_[target].paused = true;
  } else if (const auto found = targets_.find(target); found != targets_.end()) {
    found->second.paused = false;
    forgetIfIdle(target);
  }
}

bool Scheduler::isPaused(const void* target) const {
  const auto found = targets_.find(target);
  return found != targets_.end() && found->second.paused;
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Indexes, not iterators: callbacks may schedule (into pending_) or unschedule (mark dead).
  for (size_t i = 0; i < entries_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    Entry& entry = *entries_[i];
    // dead is tested before owner, as a dead entry's record may have been erased. Updates get this
    // pass to themselves, ahead of the timers.
    if (entry.isUpdate && !entry.dead && !entry.owner->paused) entry.callback(dt);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    Entry& entry = *entries_[i];
    if (!entry.isUpdate && !entry.dead && !entry.owner->paused) advance(entry, dt);
  }
  updating_ = false;
  sweep();
}

void Scheduler::advance(Entry& entry, float dt) {
  entry.elapsed += dt;
  if (!entry.delayPassed) {
    if (entry.elapsed + kTimeEpsilon < entry.delay) return;
    entry.delayPassed = true;
    if (entry.delay > 0) {
      const double sinceStart = entry.elapsed;
      // The first call comes when the delay ends and is told the whole wait. With delay 1 and a
      // step of 1.3 it gets 1.3, and 0.3 carries over towards the next interval.
      entry.elapsed = std::max(0.0, entry.elapsed - entry.delay);
      fire(entry, sinceStart);
      return;
    }
  }
  // A long frame catches up on every interval that passed, unless the timer goes meanwhile.
  while (!entry.dead && !entry.owner->paused && entry.elapsed + kTimeEpsilon >= entry.interval) {
    // With interval 0.5 and 1.2 elapsed, the loop fires twice with 0.5 and keeps 0.2.
    const double sinceLast = entry.interval > 0 ? entry.interval : entry.elapsed;
    // The epsilon can let a call through a hair early; the clamp stops the remainder from going
    // negative.
    entry.elapsed = entry.interval > 0 ? std::max(0.0, entry.elapsed - entry.interval) : 0.0;
    fire(entry, sinceLast);
    // A zero interval means once per update; without the break the loop condition would go on
    // holding.
    if (entry.interval == 0) break;
  }
}

void Scheduler::fire(Entry& entry, double sinceLast) {
  // Killing before the last call lets the callback see the timer as gone and schedule the same key
  // anew.
  if (entry.remaining != kForever && --entry.remaining == 0) kill(entry);
  // The callback may unschedule or replace its own timer: entries only die in the sweep.
  entry.callback(static_cast<float>(sinceLast));
}

void Scheduler::sweep() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const auto& entry) { return entry->dead; }),
                 entries_.end());
  // Moving the pointer leaves the entry itself in place, so the record's raw pointers stay good.
  for (auto& entry : pending_) {
    if (!entry->dead) entries_.push_back(std::move(entry));
  }
  pending_.clear();
}

}  // namespace engine
