/*
 * Stands in for audio output: calls are logged with their raw arguments, while the music, pause
 * and volume state is kept as if something were playing. Whether a sound "plays" depends only on
 * FileReader finding its file, as nothing is decoded. Methods go through record() first, so a call
 * that fails is logged too.
 */
#include "engine/audio/NullAudioEngine.h"

#include "audio/AudioLevels.h"
#include "engine/io/FileReader.h"

namespace engine {
namespace {

bool playable(const std::string& file) {
  return FileReader::shared().exists(file);
}

}  // namespace

bool NullAudioEngine::Call::operator==(const Call& other) const {
  return kind == other.kind && file == other.file && loop == other.loop && pitch == other.pitch &&
         pan == other.pan && gain == other.gain && volume == other.volume;
}

// A missing file still ends the music set before it: the name is cleared and the loop flag drops,
// even when `loop` was true.
bool NullAudioEngine::playMusic(const std::string& file, bool loop) {
  record(Call::Kind::kPlayMusic, file).loop = loop;
  const bool ok = playable(file);
  music_ = ok ? file : std::string();
  loop_ = ok && loop;
  paused_ = false;
  return ok;
}

void NullAudioEngine::pauseMusic() {
  record(Call::Kind::kPauseMusic);
  // With no music set, a pause is logged but leaves the state unpaused.
  if (!music_.empty()) paused_ = true;
}

void NullAudioEngine::resumeMusic() {
  record(Call::Kind::kResumeMusic);
  paused_ = false;
}

void NullAudioEngine::stopMusic() {
  record(Call::Kind::kStopMusic);
  music_.clear();
  loop_ = false;
  paused_ = false;
}

void NullAudioEngine::setMusicVolume(float volume) {
  // The log keeps the volume as passed; only the stored level is clamped.
  record(Call::Kind::kSetMusicVolume).volume = volume;
  musicVolume_ = audio::clampLevel(volume);
}

bool NullAudioEngine::preloadMusic(const std::string& file) {
  record(Call::Kind::kPreloadMusic, file);
  return playable(file);
}

EffectHandle NullAudioEngine::playEffect(const std::string& file, float pitch, float pan,
                                         float gain) {
  Call& call = record(Call::Kind::kPlayEffect, file);
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  if (!playable(file)) return kNoEffect;
  // Steps past kNoEffect, so that a started effect is never reported as a failed one.
  if (++lastHandle_ == kNoEffect) ++lastHandle_;
  return lastHandle_;
}

void NullAudioEngine::stopAllEffects() {
  record(Call::Kind::kStopAllEffects);
}

void NullAudioEngine::setEffectsVolume(float volume) {
  record(Call::Kind::kSetEffectsVolume).volume = volume;
  effectsVolume_ = audio::clampLevel(volume);
}

bool NullAudioEngine::preloadEffect(const std::string& file) {
  record(Call::Kind::kPreloadEffect, file);
  return playable(file);
}

void NullAudioEngine::unloadEffect(const std::string& file) {
  record(Call::Kind::kUnloadEffect, file);
}

// The returned reference lets the caller fill in further fields; it holds only until the next
// record(), which may move or erase entries.
NullAudioEngine::Call& NullAudioEngine::record(Call::Kind kind, const std::string& file) {
  // Built before the erase below, since `file` could refer to a string inside an entry about to
  // go.
  Call call{kind, file};
  if (calls_.size() == kMaxCalls) {
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2));
  }
  calls_.push_back(std::move(call));
  return calls_.back();
}

}  // namespace engine
