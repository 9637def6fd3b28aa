/*
 * Pins the byte layout of stored integers and of the global data block, which saved values depend
 * on. Single integers are checked against literal bytes in both directions, then through an
 * archive that runs out of room, and last as the fields of a whole block. The expected bytes are
 * written out by hand because a round trip alone would also pass if writer and reader shared the
 * same wrong order.
 */
#include "save/StoredInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "save/CDataArchive.h"
#include "save/SaveDataCenter.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(StoredInt, IsFourBytesLeastSignificantFirst) {
  const struct {
    int32_t value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00, 0x00, 0x00}},         {0x01020304, {0x04, 0x03, 0x02, 0x01}},
      {-2, {0xFE, 0xFF, 0xFF, 0xFF}},        {INT32_MIN, {0x00, 0x00, 0x00, 0x80}},
      {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}}, {200, {0xC8, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes out(4);
    stored::PutInt(out.data(), c.value);
    EXPECT_EQ(out, c.bytes);
    EXPECT_EQ(stored::GetInt(c.bytes.data()), c.value);
  }
}

TEST(StoredInt, ArchiveReadsBackWhatItWroteAndStopsAtTheEnd) {
  // Room for one integer and 3 bytes more, so the second write must fail and leave the offset at
  // 4.
  uint8_t buffer[7] = {};
  CDataArchive archive(buffer, sizeof buffer);
  EXPECT_TRUE(stored::WriteInt(archive, -123456));
  EXPECT_FALSE(stored::WriteInt(archive, 1)) << "3 bytes left";
  EXPECT_EQ(archive.GetBufferOffset(), 4);
  // -123456 is 0xFFFE1DC0 in two's complement, stored from its low byte C0 upwards.
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0xC0, 0x1D, 0xFE, 0xFF}));

  archive.SeekTo(0);
  int32_t value = 0;
  EXPECT_TRUE(stored::ReadInt(archive, value));
  EXPECT_EQ(value, -123456);
  value = 5;
  EXPECT_FALSE(stored::ReadInt(archive, value));
  EXPECT_EQ(value, 5) << "a short read leaves the value alone";
}

TEST(StoredInt, GlobalDataIsItsFieldsInOrder) {
  sGlobalData block;
  block.version = 1;
  block.money = 0x0A0B0C0D;
  block.itemNum[0] = 2;
  block.itemNum[1] = 3;
  block.itemNum[2] = 4;
  block.itemUpgradeID[0] = 1001;
  block.itemUpgradeID[1] = 2002;
  block.itemUpgradeID[2] = 3003;
  block.maxStageIndex = 9;
  block.energyUnitNum = -1;
  block.refillBeginTime = 0x11223344;
  const stored::GlobalDataBytes bytes = stored::EncodeGlobalData(block);
  // The block's fields in stored order, each array in full before the next field; field i starts
  // at byte 4 * i.
  const int32_t fields[] = {1, 0x0A0B0C0D, 2, 3, 4, 1001, 2002, 3003, 9, -1, 0x11223344};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(stored::GetInt(bytes.data() + 4 * i), fields[i]) << i;
  // Byte 4 is the low byte of money, the second field, checked here without going through GetInt.
  EXPECT_EQ(bytes[4], 0x0D);

  const sGlobalData back = stored::DecodeGlobalData(bytes.data());
  // Encoding the decoded block again compares all eleven fields at once.
  EXPECT_EQ(stored::EncodeGlobalData(back), bytes);
  EXPECT_EQ(back.refillBeginTime, 0x11223344);
  EXPECT_EQ(back.itemUpgradeID[1], 2002);
}

}  // namespace
