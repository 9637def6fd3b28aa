/*
 * Holds the process-wide audio engine, falling back to a NullAudioEngine when none is set.
 */
#include "engine/audio/AudioEngine.h"

#include <utility>

#include "engine/audio/NullAudioEngine.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& sharedSlot() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine& AudioEngine::shared() {
  std::unique_ptr<AudioEngine>& engine = sharedSlot();
  if (!engine) engine = std::make_unique<NullAudioEngine>();
  return *engine;
}

// Destroys the previous engine, so references from shared() end here; null restores the fallback.
void AudioEngine::setShared(std::unique_ptr<AudioEngine> engine) {
  sharedSlot() = std::move(engine);
}

}  // namespace engine
