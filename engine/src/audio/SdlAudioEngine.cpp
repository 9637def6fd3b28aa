/*
 * Plays music and effects through SDL_mixer on the one MixerDevice it owns. The device loads and
 * caches the sounds; this class clamps the arguments, picks a free voice for each effect and sets
 * its volume and pan. A voice's volume is its own gain times the shared effects volume, so gains
 * are kept in voiceGains_ and reapplied when the shared volume changes.
 */
#include "engine/audio/SdlAudioEngine.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioLevels.h"
#include "audio/MixerDevice.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// An octave either way: beyond that a resampled effect sounds like another sound.
constexpr float kMinPitch = 0.5f;
// In steps of MixerDevice::kPitchStep the range runs from 10 to 40, so an effect gets at most 30
// resampled copies besides the original at step 20.
constexpr float kMaxPitch = 2.0f;

// NaN and non-positive pitches, which have no playback rate, play the effect unchanged.
float clampPitch(float pitch) {
  return std::isnan(pitch) || pitch <= 0.0f ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
}

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64.
int mixerVolume(float level) {
  return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
}

Uint8 sideLevel(float attenuation) {
  return static_cast<Uint8>(std::lround((1.0f - attenuation) * 255.0f));
}

// Keeps the near side at full level and fades the far one, so a centred effect (255, 255, which
// also drops SDL_mixer's panning stage) is as loud as an unpanned one.
void applyPan(int voice, float pan) {
  // A pan of 0.5 gives left 128 and right 255.
  const Uint8 left = sideLevel(pan > 0.0f ? pan : 0.0f);
  const Uint8 right = sideLevel(pan < 0.0f ? -pan : 0.0f);
  if (Mix_SetPanning(voice, left, right) == 0) MixerDevice::logError("pan", {});
}

}  // namespace

std::unique_ptr<AudioEngine> SdlAudioEngine::create() {
  std::unique_ptr<MixerDevice> device = MixerDevice::open();
  if (!device) return nullptr;
  return std::unique_ptr<AudioEngine>(new SdlAudioEngine(std::move(device)));
}

SdlAudioEngine::SdlAudioEngine(std::unique_ptr<MixerDevice> device)
    : device_(std::move(device)), voiceGains_(MixerDevice::kVoices, 1.0f) {
  // The mixer starts with levels of its own; this brings it in line with the members before
  // anything plays.
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  for (int voice = 0; voice < MixerDevice::kVoices; ++voice) applyVoiceVolume(voice);
}

SdlAudioEngine::~SdlAudioEngine() = default;

bool SdlAudioEngine::playMusic(const std::string& file, bool loop) {
  Mix_Music* music = device_->music(file);
  if (!music) {
    // A failed request silences the earlier music too, as in NullAudioEngine.
    Mix_HaltMusic();
    return false;
  }
  // Loops counts plays through the file: -1 repeats until halted.
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    MixerDevice::logError("play music", file);
    Mix_HaltMusic();
    return false;
  }
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  return true;
}

void SdlAudioEngine::pauseMusic() {
  Mix_PauseMusic();
}

void SdlAudioEngine::resumeMusic() {
  Mix_ResumeMusic();
}

void SdlAudioEngine::stopMusic() {
  Mix_HaltMusic();
}

void SdlAudioEngine::setMusicVolume(float volume) {
  musicVolume_ = audio::clampLevel(volume);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlAudioEngine::isMusicPlaying() const {
  // SDL_mixer counts paused music as playing, hence the second test.
  return Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlAudioEngine::isMusicPaused() const {
  return Mix_PlayingMusic() && Mix_PausedMusic();
}

bool SdlAudioEngine::preloadMusic(const std::string& file) {
  return device_->music(file);
}

EffectHandle SdlAudioEngine::playEffect(const std::string& file, float pitch, float pan,
                                        float gain) {
  // Clamped first because chunk() needs a positive pitch.
  Mix_Chunk* chunk = device_->chunk(file, clampPitch(pitch));
  if (!chunk) return kNoEffect;
  // Looks through all voices; when all are busy the new effect is dropped and none is cut off.
  const int voice = Mix_GroupAvailable(-1);
  if (voice < 0) {
    logDebug(MixerDevice::kLogTag, "effect %s: no free voice", file.c_str());
    return kNoEffect;
  }
  // Gain, volume and pan are set before the start; otherwise the effect could begin with the
  // settings of the voice's last one.
  voiceGains_[voice] = audio::clampLevel(gain);
  applyVoiceVolume(voice);
  applyPan(voice, audio::clampPan(pan));
  if (Mix_PlayChannel(voice, chunk, 0) < 0) {
    MixerDevice::logError("play effect", file);
    return kNoEffect;
  }
  // The handle is a running number, not the voice, and skips kNoEffect.
  if (++lastHandle_ == kNoEffect) ++lastHandle_;
  return lastHandle_;
}

void SdlAudioEngine::stopAllEffects() {
  Mix_HaltChannel(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = audio::clampLevel(volume);
  // Reaches effects already sounding as well as idle voices.
  for (int voice = 0; voice < MixerDevice::kVoices; ++voice) applyVoiceVolume(voice);
}

bool SdlAudioEngine::preloadEffect(const std::string& file) {
  return device_->chunk(file);
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
  device_->unloadChunk(file);
}

void SdlAudioEngine::applyVoiceVolume(int voice) {
  // A gain of 0.5 at an effects volume of 0.5 gives 0.25, or 32 of 128.
  Mix_Volume(voice, mixerVolume(voiceGains_[voice] * effectsVolume_));
}

}  // namespace engine
