#include "audio/MixerDevice.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough for effects to start promptly.
constexpr int kChunkSize = 1024;

bool deviceOpen = false;

// The cached sound for the file that FileReader finds, loaded by `load` on first use; null when
// the file is missing or does not load.
template <typename Cache, typename Load>
typename Cache::mapped_type::pointer findOrLoad(Cache& cache, const std::string& file,
                                                const char* kind, Load load) {
  const std::optional<std::string> path = FileReader::shared().fullPath(file);
  if (!path) {
    logDebug(MixerDevice::kLogTag, "%s %s: not found", kind, file.c_str());
    return nullptr;
  }
  auto found = cache.find(*path);
  if (found != cache.end()) return found->second.get();
  typename Cache::mapped_type loaded(load(path->c_str()));
  if (!loaded) {
    MixerDevice::logError(kind, *path);
    return nullptr;
  }
  return cache.emplace(*path, std::move(loaded)).first->second.get();
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open() {
  if (deviceOpen) {
    logDebug(kLogTag, "open: a mixer device is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError("audio subsystem", {});
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
    logError("open device", {});
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kVoices);
  deviceOpen = true;
  logDebug(kLogTag, "opened on driver %s", SDL_GetCurrentAudioDriver());
  return std::unique_ptr<MixerDevice>(new MixerDevice());
}

void MixerDevice::logError(const char* what, const std::string& file) {
  logDebug(kLogTag, "%s%s%s: %s", what, file.empty() ? "" : " ", file.c_str(), Mix_GetError());
}

MixerDevice::~MixerDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  chunks_.clear();
  music_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

Mix_Chunk* MixerDevice::chunk(const std::string& file) {
  return findOrLoad(chunks_, file, "effect", [](const char* path) { return Mix_LoadWAV(path); });
}

void MixerDevice::unloadChunk(const std::string& file) {
  if (const std::optional<std::string> path = FileReader::shared().fullPath(file)) {
    chunks_.erase(*path);
  }
}

Mix_Music* MixerDevice::music(const std::string& file) {
  return findOrLoad(music_, file, "music", [](const char* path) { return Mix_LoadMUS(path); });
}

}  // namespace engine
