// journal: Fnv, a 64-bit FNV-1a hash fed value by value, the same on every machine.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

class Fnv {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      m_hash ^= static_cast<uint8_t>(c);
      m_hash *= 1099511628211ull;
    }
  }
  void Add(int64_t value) { Add(std::string_view(reinterpret_cast<const char*>(&value), 8)); }
  // Floats by their bits: a state digest must tell apart values that print alike.
  void Add(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<int64_t>(bits));
  }
  uint64_t Value() const { return m_hash; }

 private:
  uint64_t m_hash = 14695981039346656037ull;
};
