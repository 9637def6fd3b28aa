/*
 * Turns the global progress block into its stored bytes and back. Encoding and decoding both walk
 * the fields through ForEachField, so the order of its visits is the stored format: moving, adding
 * or dropping one changes what existing saves mean.
 */
#include "save/StoredInt.h"

#include "save/SaveDataCenter.h"

namespace stored {

namespace {

// Visits the block's fields in their stored order; Block may be const.
template <typename Block, typename Visit>
void ForEachField(Block& block, const Visit& visit) {
  visit(block.version);
  visit(block.money);
  for (auto& count : block.itemNum) visit(count);
  for (auto& id : block.itemUpgradeID) visit(id);
  visit(block.maxStageIndex);
  visit(block.energyUnitNum);
  visit(block.refillBeginTime);
}

}  // namespace

void PutInt(uint8_t* out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // The shifts work on an unsigned copy, so negative values need no special case: 258 gives 2, 1,
  // 0, 0 and -1 gives 255 four times.
  for (int i = 0; i < kIntSize; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetInt(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < kIntSize; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

bool WriteInt(IArchive& archive, int32_t value) {
  uint8_t bytes[kIntSize];
  PutInt(bytes, value);
  return archive.Write(bytes, kIntSize);
}

bool ReadInt(IArchive& archive, int32_t& value) {
  uint8_t bytes[kIntSize];
  if (!archive.Read(bytes, kIntSize)) return false;
  value = GetInt(bytes);
  return true;
}

GlobalDataBytes EncodeGlobalData(const sGlobalData& block) {
  GlobalDataBytes bytes{};
  int offset = 0;
  ForEachField(block, [&bytes, &offset](int32_t value) {
    PutInt(bytes.data() + offset, value);
    offset += kIntSize;
  });
  return bytes;
}

// Reads kGlobalDataSize bytes without checking a length, so the caller must have that many.
sGlobalData DecodeGlobalData(const uint8_t* bytes) {
  sGlobalData block;
  int offset = 0;
  ForEachField(block, [bytes, &offset](int32_t& value) {
    value = GetInt(bytes + offset);
    offset += kIntSize;
  });
  return block;
}

}  // namespace stored
