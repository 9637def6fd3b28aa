// audio: the silent engine, which keeps state and records every request for tests to inspect.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays nothing but behaves as a real engine would: a file counts as playable when
// FileReader::shared() finds it (it is never decoded), music keeps its file and paused state
// until stopped (it never finishes), volumes are clamped, and each effect gets a new handle.
// Every request is recorded with its arguments as given, whether it succeeded or not; queries
// are not recorded. The record keeps the latest requests only, so that a long headless run,
// which plays through this engine, stays within bounded memory.
class NullAudioEngine final : public AudioEngine {
 public:
  // A record that reaches this many requests drops its older half.
  static constexpr size_t kMaxCalls = 1024;

  struct Call {
    enum class Kind {
      kPlayMusic,
      kPauseMusic,
      kResumeMusic,
      kStopMusic,
      kSetMusicVolume,
      kPreloadMusic,
      kPlayEffect,
      kStopAllEffects,
      kSetEffectsVolume,
      kPreloadEffect,
      kUnloadEffect,
    };

    Kind kind;
    // Only the fields that the kind's request takes are set; the others stay at their defaults.
    std::string file;
    bool loop = false;
    float pitch = 0.0f;
    float pan = 0.0f;
    float gain = 0.0f;
    float volume = 0.0f;

    bool operator==(const Call& other) const;
    bool operator!=(const Call& other) const { return !(*this == other); }
  };

  bool playMusic(const std::string& file, bool loop) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }
  bool isMusicPlaying() const override { return !music_.empty() && !paused_; }
  bool isMusicPaused() const override { return !music_.empty() && paused_; }
  bool preloadMusic(const std::string& file) override;

  using AudioEngine::playEffect;
  EffectHandle playEffect(const std::string& file, float pitch, float pan, float gain) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }
  bool preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;

  // The requests in the order they came: all of them, or the latest when there were more than
  // kMaxCalls (at least kMaxCalls / 2 are kept).
  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // The file on the music channel; empty when there is none.
  const std::string& music() const { return music_; }
  // Whether the music on the channel loops; false when there is none.
  bool isMusicLooping() const { return !music_.empty() && loop_; }

 private:
  Call& record(Call::Kind kind, const std::string& file = {});

  std::vector<Call> calls_;
  std::string music_;
  bool loop_ = false;
  bool paused_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  EffectHandle lastHandle_ = kNoEffect;
};

}  // namespace engine
