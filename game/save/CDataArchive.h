// save: CDataArchive, the byte cursor over a fixed-size buffer that the caller owns.
#pragma once

#include "save/IArchive.h"

class CDataArchive : public IArchive {
 public:
  // The buffer is not owned and must outlive the archive; capacity is fixed (negative: 0).
  CDataArchive(void* buffer, int capacity);

  bool Write(const void* src, int len) override;
  bool Read(void* dst, int len) override;
  void* GetBuffer() override;
  int Seek(int delta) override;
  int SeekTo(int pos) override;
  // After a run of writes, the number of bytes written.
  int GetBufferOffset() override;
  int GetLeftBufferLen() override;
  virtual ~CDataArchive() = default;

 private:
  // Whether len more bytes fit from the cursor, without overflowing int.
  bool Fits(int len) const { return len > 0 && len <= m_capacity - m_offset; }

  int m_offset = 0;
  unsigned char* m_buffer;
  int m_capacity;
};
