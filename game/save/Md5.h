// save: Md5, the RFC 1321 digest of the stored progress, over the system's digest library.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct MD5Context;

class Md5 {
 public:
  Md5();
  ~Md5();
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  // Adds bytes to the digest; ignored after Finalize().
  void Update(const void* data, size_t length);
  // Ends the digest; later calls do nothing.
  void Finalize();
  // 32 lowercase hexadecimal characters; finalizes first when needed.
  std::string HexDigest();

  // The hex digest of one run of bytes.
  static std::string Of(const void* data, size_t length);

 private:
  std::unique_ptr<MD5Context> m_context;
  unsigned char m_digest[16] = {};
  bool m_finalized = false;
};
