/*
 * Feeds bytes to the system's MD5 context and turns the result into text. HexDigest keeps the
 * finished digest bytes, so it can be called again with the same result, and Of runs the whole
 * sequence for one buffer.
 */
#include "save/Md5.h"

#include <md5.h>

#include <cstdint>

Md5::Md5() : m_context(std::make_unique<MD5Context>()) {
  MD5Init(m_context.get());
}

// Defined here because unique_ptr needs the complete MD5Context to delete it.
Md5::~Md5() = default;

void Md5::Update(const void* data, size_t length) {
  if (m_finalized || data == nullptr || length == 0) return;
  MD5Update(m_context.get(), static_cast<const uint8_t*>(data), length);
}

void Md5::Finalize() {
  if (m_finalized) return;
  MD5Final(m_digest, m_context.get());
  m_finalized = true;
}

std::string Md5::HexDigest() {
  Finalize();
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * sizeof m_digest);
  for (const unsigned char byte : m_digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

std::string Md5::Of(const void* data, size_t length) {
  Md5 digest;
  digest.Update(data, length);
  return digest.HexDigest();
}
