// save: IArchive, a cursor that writes raw bytes into a buffer or reads them back.
#pragma once

class IArchive {
 public:
  // Copies len bytes in at the cursor and advances it; false (nothing changes) when src is null,
  // len <= 0 or the bytes would cross the end.
  virtual bool Write(const void* src, int len) = 0;
  // The mirror of Write.
  virtual bool Read(void* dst, int len) = 0;
  // The byte at the cursor.
  virtual void* GetBuffer() = 0;
  // Moves the cursor by delta; the previous offset, or -1 (cursor unchanged) when out of range.
  virtual int Seek(int delta) = 0;
  // Moves the cursor to pos; the previous offset, or -1 (cursor unchanged) when out of range.
  virtual int SeekTo(int pos) = 0;
  virtual int GetBufferOffset() = 0;
  virtual int GetLeftBufferLen() = 0;

 protected:
  // Not virtual and not public: archives are never destroyed through this interface, and the
  // seven operations keep the first slots of the table.
  ~IArchive() = default;
};
