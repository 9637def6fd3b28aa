/*
 * Checks a cursor over a fixed buffer owned by the caller. Reads and writes share one offset and
 * move it forward, so data just written is read back after seeking to its start. A transfer or
 * seek that does not fit is refused whole and leaves the offset where it was.
 */
#include "save/CDataArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(CDataArchive, WritesUntilTheBufferIsFullAndNoFurther) {
  std::vector<uint8_t> buffer(2048);
  CDataArchive archive(buffer.data(), 2048);
  for (int32_t i = 0; i < 512; ++i) ASSERT_TRUE(archive.Write(&i, sizeof i)) << i;
  const int32_t extra = 7;
  EXPECT_FALSE(archive.Write(&extra, sizeof extra));
  EXPECT_EQ(archive.GetBufferOffset(), 2048);
  EXPECT_EQ(archive.GetLeftBufferLen(), 0);
  // 300 is 0x012C, so byte 1200 holds 0x2C and byte 1201 holds 1.
  EXPECT_EQ(buffer[size_t{4} * 300], 300 & 0xFF) << "ints go in little-endian";
  EXPECT_EQ(buffer[size_t{4} * 300 + 1], 300 >> 8);
}

TEST(CDataArchive, RefusedTransfersChangeNothing) {
  std::vector<uint8_t> buffer(8, 0xAA);
  CDataArchive archive(buffer.data(), 8);
  ASSERT_EQ(archive.SeekTo(2), 0);
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t out[8] = {};
  // At offset 2 of 8 there are 6 bytes left, so 7 is one too many. The largest int would overflow
  // if it were added to the offset.
  const struct {
    const void* src;
    int len;
  } refusals[] = {{nullptr, 1}, {bytes, 0}, {bytes, -1}, {bytes, 7}, {bytes, 0x7FFFFFFF}};
  for (const auto& r : refusals) {
    EXPECT_FALSE(archive.Write(r.src, r.len)) << r.len;
    EXPECT_FALSE(archive.Read(r.src ? out : nullptr, r.len)) << r.len;
    EXPECT_EQ(archive.GetBufferOffset(), 2);
  }
  EXPECT_EQ(buffer, std::vector<uint8_t>(8, 0xAA));
  EXPECT_TRUE(archive.Write(bytes, 6)) << "exactly filling the buffer is allowed";
  EXPECT_EQ(archive.GetLeftBufferLen(), 0);
}

TEST(CDataArchive, ReadsBackWhatItWrote) {
  std::vector<uint8_t> buffer(16);
  CDataArchive archive(buffer.data(), 16);
  const int32_t values[3] = {-1, 1000, 0x12345678};
  ASSERT_TRUE(archive.Write(values, sizeof values));
  // GetBuffer() points at the current offset, here past three 4-byte ints, not at the start.
  EXPECT_EQ(archive.GetBuffer(), buffer.data() + 12);
  // A seek returns the offset it left, 12, not the one it reached.
  ASSERT_EQ(archive.SeekTo(0), 12);
  int32_t back[3] = {};
  ASSERT_TRUE(archive.Read(back, sizeof back));
  EXPECT_EQ(back[0], -1);
  EXPECT_EQ(back[1], 1000);
  EXPECT_EQ(back[2], 0x12345678);
  // The offset is 12 again, with 4 bytes left.
  EXPECT_FALSE(archive.Read(back, 8));
}

TEST(CDataArchive, SeeksOnlyWithinTheBuffer) {
  std::vector<uint8_t> buffer(10);
  CDataArchive archive(buffer.data(), 10);
  // The rows run in sequence on one archive. From 10, a relative -4 returns the old offset 10 and
  // lands on 6. The end, 10, is a valid place and 11 is not; a refusal returns -1. The extreme
  // ints check that the sum cannot wrap into range.
  const struct {
    bool absolute;
    int to;
    int result;
    int offsetAfter;
  } steps[] = {
      {false, -1, -1, 0},         {true, 10, 0, 10}, {false, 1, -1, 10},
      {false, -4, 10, 6},         {true, -1, -1, 6}, {true, 11, -1, 6},
      {false, 0x7FFFFFFF, -1, 6}, {true, 0, 6, 0},   {false, -0x7FFFFFFF - 1, -1, 0},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(s.absolute ? archive.SeekTo(s.to) : archive.Seek(s.to), s.result) << s.to;
    EXPECT_EQ(archive.GetBufferOffset(), s.offsetAfter) << s.to;
  }
}

}  // namespace
