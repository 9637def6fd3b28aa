// armature: ListenerList, the small dispatcher behind an armature's frame-event and completion
// listeners. Listeners may add and remove listeners, themselves included, while being called.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  // `id` is chosen by the owner and must be unique among its lists.
  void add(uint64_t id, Callback callback) {
    entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
  }
  // A removed listener is not called again, not even later in the dispatch under way. False when
  // the id is not in this list.
  bool remove(uint64_t id) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const Entry& entry) { return entry.id == id; });
    if (found == entries_.end() || !found->callback) return false;
    found->callback.reset();
    if (depth_ == 0) entries_.erase(found);
    return true;
  }

  // Calls the listeners in the order they were added; those added meanwhile wait for the next
  // dispatch.
  void dispatch(Args... args) {
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      // A copy keeps the function alive while it runs, should it remove itself.
      if (const std::shared_ptr<Callback> callback = entries_[i].callback) (*callback)(args...);
    }
    if (--depth_ == 0) {
      entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                    [](const Entry& entry) { return !entry.callback; }),
                     entries_.end());
    }
  }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<Callback> callback;  // null once removed during a dispatch
  };

  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace engine
