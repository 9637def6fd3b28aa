// bridge: ADManager, the rewarded videos of the app's Java ad manager: whether one is ready,
// playing one, and its outcome (watched to the end or not) delivered once on the main thread.
#pragma once

#include <functional>
#include <memory>

#include "bridge/PendingCallback.h"

class ADManager {
 public:
  // Hears whether the video was watched to the end (the reward is earned).
  using VideoCallback = std::function<void(bool watched)>;

  static constexpr const char* kCanPlayMethod = "canPlayVideoAd";
  static constexpr const char* kPlayMethod = "playVideoAd";
  static constexpr const char* kResultNative = "onPlayVideoResult";

  // The process-wide manager, made on first use, with no pending callback.
  static ADManager* GetInstance();
  // Test hook: replaces the manager by a fresh one. Pointers handed out before dangle; outcomes
  // still on their way reach the fresh one.
  static void ResetForTest();

  // Routes the Java side's "onPlayVideoResult" to the pending callback, on the main thread. True:
  // a Java side without the ad class only means that no video is ever ready.
  bool Create();

  // Asks the Java side; false when its method cannot be reached.
  bool GetCanPlayVideoAd() const;
  // Starts a video. False, keeping nothing, when no video is ready or the callback is empty.
  // Otherwise the callback becomes the pending one (dropping an earlier one uncalled) and the
  // result is whether the Java side could be asked to play; when it could not, the callback
  // stays pending.
  bool PlayVideoAd(VideoCallback callback);

  // The native entry: safe from any thread, it only queues the outcome for the main thread, where
  // the pending callback hears it once and is dropped. An outcome with none pending is ignored.
  static void OnPlayVideoAdResult(bool watched);

  bool HasPendingCallback() const { return m_callback.IsSet(); }

 private:
  ADManager() = default;

  static std::unique_ptr<ADManager> s_pInstance;

  PendingCallback<bool> m_callback;
};
