// schedule: per-frame updates and timers of targets (usually nodes), with pause per target.
// Callbacks added during a pass start with the next pass; nothing fires for a target after
// unscheduleAll(target), which a node's destructor calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr uint32_t kForever = UINT32_MAX;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // `callback(dt)` every pass. Updates run before timers, each group in scheduling order. One
  // update per target: a second call replaces the first.
  void scheduleUpdate(const void* target, Callback callback);
  void unscheduleUpdate(const void* target);

  // `callback(elapsed)` after `delay` seconds and then every `interval` seconds (0: every pass),
  // `times` calls in all. The same key on the same target replaces the earlier timer, whose
  // time starts anew. `elapsed` is the time since the previous call (or since scheduling).
  void schedule(const void* target, const std::string& key, Callback callback, float interval,
                uint32_t times = kForever, float delay = 0);
  // schedule() with one call after `delay`, replacing under the same key likewise.
  void scheduleOnce(const void* target, const std::string& key, Callback callback, float delay);
  void unschedule(const void* target, const std::string& key);
  void unscheduleAll(const void* target);
  bool isScheduled(const void* target, const std::string& key) const;
  bool hasUpdate(const void* target) const;

  // A paused target's updates and timers neither run nor advance.
  void setPaused(const void* target, bool paused);
  bool isPaused(const void* target) const;

  // One pass: every update, then every timer.
  void update(float dt);

 private:
  struct Entry;
  struct Target;
  Entry* find(const void* target, const std::string& key, bool isUpdate) const;
  void add(std::unique_ptr<Entry> entry);
  // Marks the entry dead and takes it out of its target's look-up.
  void kill(Entry& entry);
  // Forgets a target that has no live entry and is not paused.
  void forgetIfIdle(const void* target);
  // A timer's part of a pass: its delay, then every interval the frame covered.
  void advance(Entry& entry, float dt);
  void fire(Entry& entry, double sinceLast);
  void sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> pending_;  // added during a pass
  // Look-ups only, never walked: the live entries and the pause of each target. The order of
  // the passes is the order of entries_.
  std::unordered_map<const void*, Target> targets_;
  bool updating_ = false;
};

}  // namespace engine
