// audio: the engine that plays through SDL_mixer on the machine's audio device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class MixerDevice;

// Music streams from its file on SDL_mixer's music channel; effects are decoded once (on preload
// or first play) and mixed on up to 32 voices, panned by attenuating the far side. SDL_mixer has
// no playback-rate control, so a `pitch` other than 1 plays a resampled copy of the effect: the
// pitch is clamped to [0.5, 2] (NaN or non-positive give 1) and rounded to a multiple of 0.05,
// and each copy is made on first use and kept until unloadEffect().
// Only one SdlAudioEngine can exist at a time, and it must be destroyed before SDL_Quit().
class SdlAudioEngine final : public AudioEngine {
 public:
  // Initialises SDL's audio subsystem (the driver named by SDL_AUDIODRIVER, else SDL's choice)
  // and opens the device; null when that fails or another SdlAudioEngine is alive, so that the
  // caller can fall back to the null engine.
  static std::unique_ptr<AudioEngine> create();

  ~SdlAudioEngine() override;

  bool playMusic(const std::string& file, bool loop) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }
  bool isMusicPlaying() const override;
  bool isMusicPaused() const override;
  bool preloadMusic(const std::string& file) override;

  using AudioEngine::playEffect;
  EffectHandle playEffect(const std::string& file, float pitch, float pan, float gain) override;
  void stopAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }
  bool preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;

 private:
  explicit SdlAudioEngine(std::unique_ptr<MixerDevice> device);
  void applyVoiceVolume(int voice);

  std::unique_ptr<MixerDevice> device_;
  // The gain each voice was last started with, so that a new effects volume rescales them.
  std::vector<float> voiceGains_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  EffectHandle lastHandle_ = kNoEffect;
};

}  // namespace engine
