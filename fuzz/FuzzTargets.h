// The fuzz entry points: each takes any bytes and aborts only when the code under test breaks
// one of its promises (a crash or a sanitizer report is a failure too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Byte 0: bit k set makes the harness seal payload k (a valid digest over it, scrambled), so the
// parsing behind the digest is reached. Then three parts, each a 2-byte little-endian length and
// that many bytes, for "GlobalData", "UnitData" and "StageData"; a part cut short is absent.
int FuzzSaveData(const uint8_t* data, size_t size);
// Byte 0 selects the loader (mod 8, in Refresh order); the rest, cut at 0 bytes, is the file,
// then for the unit upgrades the unit and bullet files its descriptions read.
int FuzzConfig(const uint8_t* data, size_t size);
// The bytes as the text of a collider attribute.
int FuzzCollider(const uint8_t* data, size_t size);
// The bytes as a journal file.
int FuzzJournal(const uint8_t* data, size_t size);
// The bytes as a layout file.
int FuzzLayout(const uint8_t* data, size_t size);
// The bytes as a particle-system file.
int FuzzParticle(const uint8_t* data, size_t size);
// Cut at the first 0 byte: a skeleton file, then its texture-atlas file over a 16 x 16 image.
int FuzzArmature(const uint8_t* data, size_t size);
// The bytes as the sound table.
int FuzzSoundTable(const uint8_t* data, size_t size);
// The bytes as the resource list the logo scene reads.
int FuzzResourceList(const uint8_t* data, size_t size);
// The bytes as the body of a status-200 answer of the configuration server.
int FuzzRemoteAnswer(const uint8_t* data, size_t size);

namespace engine {
class SettingsStore;
}  // namespace engine

// The shared settings store, in memory and emptied: each input starts from no stored values, so
// it replays alone and nothing piles up across runs.
engine::SettingsStore& EmptySettingsStore();

// The bytes cut at 0 bytes into `parts` texts (absent ones empty); a 0 byte after the last part
// ends the input.
std::vector<std::string> SplitAtNul(const uint8_t* data, size_t size, size_t parts);

#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)
