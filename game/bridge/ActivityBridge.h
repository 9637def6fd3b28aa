// bridge: ActivityBridge, the app's main Java activity for all but the videos: its offer page,
// its own quit confirmation with the player's answer, and the analytics hooks.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "bridge/PendingCallback.h"

class ActivityBridge {
 public:
  // Hears the player's answer to the activity's quit confirmation.
  using QuitCallback = std::function<void(bool answer)>;

  static constexpr const char* kOpenAdMethod = "OpenAd";
  static constexpr const char* kQuitMethod = "Quit";
  static constexpr const char* kQuitNative = "onQuitResult";
  // The analytics hooks keep this many of their latest reports.
  static constexpr std::size_t s_nMaxReports = 64;

  // The process-wide bridge, made on first use, with no quit callback.
  static ActivityBridge* GetInstance();
  // Test hook: replaces the bridge by a fresh one. Pointers handed out before dangle; answers
  // still on their way reach the fresh one.
  static void ResetForTest();

  // Routes the Java side's "onQuitResult" to the quit callback. True: a Java side without the
  // activity class only means that its offer page and confirmation never show.
  bool Create();

  // Opens the activity's offer page; nothing when the method cannot be reached.
  void OpenAd();
  // Keeps the callback (replacing an earlier one), then asks the activity for its confirmation.
  void Quit(QuitCallback callback);
  // The native entry: safe from any thread, it only queues the answer for the main thread, where
  // the quit callback hears it once and is dropped. An answer with no callback kept is ignored.
  static void OnQuitResult(bool answer);

  // Analytics hooks: they change nothing in the game. A battle set up on a stage, a battle
  // ended (reason "" for a win, "default" for a loss), and the guide's events.
  void StartLevel(int stage);
  void EndLevel(int stage, bool won, const std::string& reason);
  void PutEvent(const std::string& category, const std::string& key, const std::string& value);
  // The latest reports, oldest first, one line each: "StartLevel 2", "EndLevel 2 won ",
  // "EndLevel 2 lost default", "PutEvent guid step start".
  const std::deque<std::string>& GetReports() const { return m_reports; }

 private:
  ActivityBridge() = default;

  void Report(std::string line);

  static std::unique_ptr<ActivityBridge> s_pInstance;

  PendingCallback<bool> m_quitCallback;
  std::deque<std::string> m_reports;
};
