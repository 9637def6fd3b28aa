// The audio tests' sound files: a test folder that FileReader::shared() searches while it lives.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/FileReader.h"
#include "support/TestFolder.h"

namespace engine::testing {

// A 16-bit mono PCM WAV file: the 44-byte RIFF header, then a 440 Hz sine at half scale.
inline std::string sineWav(float seconds, int rate = 44100) {
  const auto samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  const uint32_t dataSize = samples * 2;
  bytes += "RIFF";
  put(36 + dataSize, 4);
  bytes += "WAVEfmt ";
  put(16, 4);                               // format block size
  put(1, 2);                                // PCM
  put(1, 2);                                // channels
  put(static_cast<uint32_t>(rate), 4);      // frames a second
  put(static_cast<uint32_t>(rate) * 2, 4);  // bytes a second
  put(2, 2);                                // bytes a frame
  put(16, 2);                               // bits a sample
  bytes += "data";
  put(dataSize, 4);
  for (uint32_t i = 0; i < samples; ++i) {
    const double phase = 2.0 * M_PI * 440.0 * i / rate;
    put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(16383.0 * std::sin(phase)))), 2);
  }
  return bytes;
}

class SoundFolder : public TestFolder {
 public:
  SoundFolder() : savedPaths_(FileReader::shared().searchPaths()) {
    FileReader::shared().setSearchPaths({path()});
  }
  ~SoundFolder() { FileReader::shared().setSearchPaths(savedPaths_); }

 private:
  std::vector<std::string> savedPaths_;
};

}  // namespace engine::testing
