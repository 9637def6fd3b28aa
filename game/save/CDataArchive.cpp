/*
 * Moves raw bytes between the caller's memory and a fixed buffer through one cursor that reads and
 * writes share, so written data can be read back only after seeking to its start. The cursor stays
 * between 0 and the capacity.
 */
#include "save/CDataArchive.h"

#include <cstring>

// A null buffer gets capacity 0, so Write and Read refuse before touching it.
CDataArchive::CDataArchive(void* buffer, int capacity)
    : m_buffer(static_cast<unsigned char*>(buffer)),
      m_capacity(buffer == nullptr || capacity < 0 ? 0 : capacity) {}

bool CDataArchive::Write(const void* src, int len) {
  if (src == nullptr || !Fits(len)) return false;
  std::memcpy(m_buffer + m_offset, src, static_cast<size_t>(len));
  m_offset += len;
  return true;
}

bool CDataArchive::Read(void* dst, int len) {
  if (dst == nullptr || !Fits(len)) return false;
  std::memcpy(dst, m_buffer + m_offset, static_cast<size_t>(len));
  m_offset += len;
  return true;
}

void* CDataArchive::GetBuffer() {
  return m_buffer + m_offset;
}

int CDataArchive::Seek(int delta) {
  // In 64 bits so that a huge delta cannot wrap around into range.
  const long long target = static_cast<long long>(m_offset) + delta;
  if (target < 0 || target > m_capacity) return -1;
  // From offset 4, Seek(6) moves to 10 and returns 4.
  return SeekTo(static_cast<int>(target));
}

int CDataArchive::SeekTo(int pos) {
  if (pos < 0 || pos > m_capacity) return -1;
  const int previous = m_offset;
  m_offset = pos;
  return previous;
}

int CDataArchive::GetBufferOffset() {
  return m_offset;
}

int CDataArchive::GetLeftBufferLen() {
  return m_capacity - m_offset;
}
