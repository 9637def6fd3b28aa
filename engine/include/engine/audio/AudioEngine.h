// audio: the interface the game plays music and sound effects through, and its shared instance.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Identifies one playing effect; kNoEffect when an effect could not play.
using EffectHandle = unsigned;
constexpr EffectHandle kNoEffect = 0;

// One music channel and a set of effect voices. Files are names looked up through
// FileReader::shared(). Levels (volumes, gains) run from 0 to 1 and pans from -1 (left) to 1
// (right); values outside are clamped and NaN counts as 0. A missing or unreadable file never
// fails loudly: the call reports it and nothing plays.
//
// Main thread only.
class AudioEngine {
 public:
  // The process-wide engine: the null engine until the player installs a real one.
  static AudioEngine& shared();
  // Replaces the shared engine; null puts a fresh null engine in its place at the next shared().
  // References taken from shared() before the call dangle after it.
  static void setShared(std::unique_ptr<AudioEngine> engine);

  AudioEngine() = default;
  virtual ~AudioEngine() = default;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Replaces the music, playing the same file again restarts it. False when the file cannot be
  // played; the channel is then silent.
  virtual bool playMusic(const std::string& file, bool loop) = 0;
  // Pause and resume do nothing when there is no music to pause or resume.
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  // Applies to the current music and to any played later.
  virtual void setMusicVolume(float volume) = 0;
  virtual float musicVolume() const = 0;
  // True while music sounds: started, not paused, not stopped and, unless looping, not finished.
  virtual bool isMusicPlaying() const = 0;
  // True while started music is paused.
  virtual bool isMusicPaused() const = 0;
  // Loads the file ahead of playMusic(); false when it cannot be loaded.
  virtual bool preloadMusic(const std::string& file) = 0;

  // Plays the effect once on a free voice. `pitch` is a playback-rate factor (1 unchanged), `gain`
  // scales the effects volume for this voice. kNoEffect when the file cannot be played or no
  // voice is free.
  virtual EffectHandle playEffect(const std::string& file, float pitch, float pan, float gain) = 0;
  // The effect at its own pitch, centred, at full gain.
  EffectHandle playEffect(const std::string& file) { return playEffect(file, 1.0f, 0.0f, 1.0f); }
  virtual void stopAllEffects() = 0;
  // Applies to the effects playing now and to any played later.
  virtual void setEffectsVolume(float volume) = 0;
  virtual float effectsVolume() const = 0;
  // Loads the file ahead of playEffect(); false when it cannot be loaded.
  virtual bool preloadEffect(const std::string& file) = 0;
  // Frees a loaded effect, stopping the voices that play it; a later playEffect() loads it again.
  virtual void unloadEffect(const std::string& file) = 0;
};

}  // namespace engine
