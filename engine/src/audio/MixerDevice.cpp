#include "audio/MixerDevice.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "audio/AlsaMessages.h"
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
    logWarning(MixerDevice::kLogTag, "%s %s: not found", kind, file.c_str());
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

// The chunk's samples converted from `pitch` times the device's rate to the device's rate, so
// that they play that much faster; null when SDL cannot convert them.
std::unique_ptr<Uint8[]> resample(const Mix_Chunk& chunk, float pitch, Uint32& length) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
  const auto sourceRate = static_cast<int>(std::lround(static_cast<double>(frequency) * pitch));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sourceRate, format,
                        static_cast<Uint8>(channels), frequency) < 0) {
    return nullptr;
  }
  // SDL converts in place and needs len_mult times the input's size to do it.
  std::unique_ptr<Uint8[]> samples(new Uint8[static_cast<size_t>(chunk.alen) * cvt.len_mult]);
  std::memcpy(samples.get(), chunk.abuf, chunk.alen);
  cvt.buf = samples.get();
  cvt.len = static_cast<int>(chunk.alen);
  if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
  length = static_cast<Uint32>(cvt.len_cvt);
  return samples;
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open() {
  if (deviceOpen) {
    logDebug(kLogTag, "open: a mixer device is already open");
    return nullptr;
  }
  routeAlsaMessagesToLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // No device is an expected outcome; the host says so in its own words.
    logDebug(kLogTag, "audio subsystem: %s", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
    logDebug(kLogTag, "open device: %s", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kVoices);
  deviceOpen = true;
  logDebug(kLogTag, "opened on driver %s", SDL_GetCurrentAudioDriver());
  return std::unique_ptr<MixerDevice>(new MixerDevice());
}

void MixerDevice::logError(const char* what, const std::string& file) {
  logWarning(kLogTag, "%s%s%s: %s", what, file.empty() ? "" : " ", file.c_str(), Mix_GetError());
}

MixerDevice::~MixerDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  resampled_.clear();
  chunks_.clear();
  music_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

Mix_Chunk* MixerDevice::chunk(const std::string& file) {
  return findOrLoad(chunks_, file, "effect", [](const char* path) { return Mix_LoadWAV(path); });
}

Mix_Chunk* MixerDevice::chunk(const std::string& file, float pitch) {
  Mix_Chunk* original = chunk(file);
  const long step = std::lround(pitch / kPitchStep);
  if (!original || step == std::lround(1.0f / kPitchStep)) return original;
  // chunk() found the file, so it has a full path.
  std::map<long, ResampledChunk>& copies = resampled_[*FileReader::shared().fullPath(file)];
  auto found = copies.find(step);
  if (found != copies.end()) return found->second.chunk.get();
  ResampledChunk copy;
  Uint32 length = 0;
  copy.samples = resample(*original, static_cast<float>(step) * kPitchStep, length);
  if (copy.samples) copy.chunk.reset(Mix_QuickLoad_RAW(copy.samples.get(), length));
  if (!copy.chunk) {
    logError("resample effect", file);
    return nullptr;
  }
  return copies.emplace(step, std::move(copy)).first->second.chunk.get();
}

void MixerDevice::unloadChunk(const std::string& file) {
  if (const std::optional<std::string> path = FileReader::shared().fullPath(file)) {
    resampled_.erase(*path);
    chunks_.erase(*path);
  }
}

Mix_Music* MixerDevice::music(const std::string& file) {
  return findOrLoad(music_, file, "music", [](const char* path) { return Mix_LoadMUS(path); });
}

}  // namespace engine
