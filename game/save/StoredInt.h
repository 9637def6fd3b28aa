// save: the byte order of stored progress. Every stored integer is 4 bytes, least significant
// first, whatever the machine's own order or its struct layout, so a value written on one device
// reads the same on every other.
#pragma once

#include <array>
#include <cstdint>

#include "save/IArchive.h"

struct sGlobalData;

namespace stored {

constexpr int kIntSize = 4;
// "GlobalData": the block's eleven fields in declaration order.
constexpr int kGlobalDataSize = 11 * kIntSize;
using GlobalDataBytes = std::array<uint8_t, kGlobalDataSize>;

void PutInt(uint8_t* out, int32_t value);
int32_t GetInt(const uint8_t* in);

// Write and Read of one stored integer at the archive's cursor; false as theirs.
bool WriteInt(IArchive& archive, int32_t value);
bool ReadInt(IArchive& archive, int32_t& value);

GlobalDataBytes EncodeGlobalData(const sGlobalData& block);
sGlobalData DecodeGlobalData(const uint8_t* bytes);

}  // namespace stored
