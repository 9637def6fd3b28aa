// audio: the open SDL_mixer device and the sounds loaded on it.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// Owns the audio subsystem, the mixer's device and its loaded sounds, cached by full path so
// that one file is decoded once. SDL_mixer's state is process-wide, hence one device at a time.
class MixerDevice {
 public:
  // The number of effect voices mixed at once.
  static constexpr int kVoices = 32;
  // The tag of the module's log lines.
  static constexpr const char* kLogTag = "Audio";
  // Pitches are rounded to multiples of this, so that nearby ones share one resampled copy.
  static constexpr float kPitchStep = 0.05f;

  // Null when the audio subsystem or the device cannot be opened, or a device is already open.
  static std::unique_ptr<MixerDevice> open();
  // Logs what failed with SDL's last error under the module's tag.
  static void logError(const char* what, const std::string& file);

  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  // The decoded effect, loaded on first use; null when FileReader finds no such file or it does
  // not decode. Owned by the device until unloadChunk() or the device's end.
  Mix_Chunk* chunk(const std::string& file);
  // The effect resampled to play `pitch` times faster (and as much higher), made once for each
  // step of kPitchStep: the decoded effect itself when the pitch rounds to 1; null when that is
  // null or the resampling fails. `pitch` must be positive. Owned as chunk().
  Mix_Chunk* chunk(const std::string& file, float pitch);
  // Frees the effect and its resampled copies, which halts the voices playing them.
  void unloadChunk(const std::string& file);
  // The music stream, opened on first use; null when missing or not decodable. Owned as chunk().
  Mix_Music* music(const std::string& file);

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };
  struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
  };

  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  // A chunk over samples it does not own (Mix_QuickLoad_RAW): the chunk is declared last so that
  // it is freed, halting its voices, before its samples.
  struct ResampledChunk {
    std::unique_ptr<Uint8[]> samples;
    ChunkPtr chunk;
  };

  MixerDevice() = default;

  std::unordered_map<std::string, ChunkPtr> chunks_;
  // By full path, then by pitch in steps of kPitchStep.
  std::unordered_map<std::string, std::map<long, ResampledChunk>> resampled_;
  std::unordered_map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> music_;
};

}  // namespace engine
