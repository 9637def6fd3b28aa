// bridge: a callback kept until the one answer it waits for arrives from the Java side.
#pragma once

#include <functional>
#include <utility>

template <typename Value>
class PendingCallback {
 public:
  using Callback = std::function<void(Value)>;

  // Replaces any callback still waiting, which is dropped uncalled.
  void Set(Callback callback) { m_callback = std::move(callback); }
  bool IsSet() const { return static_cast<bool>(m_callback); }

  // Calls the waiting callback once with the answer; nothing when none waits. It is dropped
  // before the call, so a callback that sets a new one keeps it.
  void Answer(Value answer) {
    if (!m_callback) return;
    const Callback callback = std::move(m_callback);
    m_callback = nullptr;
    callback(answer);
  }

 private:
  Callback m_callback;
};
