// The requests a test expects the null audio engine to have recorded, each built from the
// arguments its kind takes, and how a failed comparison prints them.
#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "engine/audio/NullAudioEngine.h"

namespace engine {

inline void PrintTo(const NullAudioEngine::Call& call, std::ostream* out) {
  *out << "{kind " << static_cast<int>(call.kind) << ", file '" << call.file << "', loop "
       << call.loop << ", pitch " << call.pitch << ", pan " << call.pan << ", gain " << call.gain
       << ", volume " << call.volume << "}";
}

}  // namespace engine

namespace engine::testing {

inline NullAudioEngine::Call audioCall(NullAudioEngine::Call::Kind kind, std::string file = {}) {
  return NullAudioEngine::Call{kind, std::move(file)};
}

inline NullAudioEngine::Call musicCall(std::string file, bool loop) {
  NullAudioEngine::Call call = audioCall(NullAudioEngine::Call::Kind::kPlayMusic, std::move(file));
  call.loop = loop;
  return call;
}

inline NullAudioEngine::Call effectCall(std::string file, float pitch, float pan, float gain) {
  NullAudioEngine::Call call = audioCall(NullAudioEngine::Call::Kind::kPlayEffect, std::move(file));
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  return call;
}

inline NullAudioEngine::Call volumeCall(NullAudioEngine::Call::Kind kind, float value) {
  NullAudioEngine::Call call = audioCall(kind);
  call.volume = value;
  return call;
}

}  // namespace engine::testing
