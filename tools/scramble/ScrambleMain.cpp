// varnok_scramble: writes a configuration file scrambled with the configuration key (the marker,
// then the XORed text), or with --unscramble the plain text back. A file already in the wanted
// form is copied unchanged, so running the tool twice is harmless.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/io/FileReader.h"

namespace {

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool HasMarker(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= kEncFileMarkerLength &&
         std::memcmp(bytes.data(), kEncFileMarker, kEncFileMarkerLength) == 0;
}

void Xor(std::vector<uint8_t>& bytes, size_t from) {
  XorCrypt(build::kConfigKey.data(), build::kConfigKey.size(), bytes.data() + from,
           bytes.size() - from);
}

int Usage() {
  std::fprintf(stderr, "usage: varnok_scramble [--unscramble] <input> <output>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool unscramble = argc == 4 && std::strcmp(argv[1], "--unscramble") == 0;
  if (argc != (unscramble ? 4 : 3)) return Usage();
  const char* input = argv[argc - 2];
  const char* output = argv[argc - 1];

  std::optional<std::vector<uint8_t>> read = engine::FileReader::shared().readBytes(input);
  if (!read) {
    std::fprintf(stderr, "varnok_scramble: cannot read %s\n", input);
    return 1;
  }
  std::vector<uint8_t>& bytes = *read;
  if (unscramble && HasMarker(bytes)) {
    bytes.erase(bytes.begin(), bytes.begin() + kEncFileMarkerLength);
    Xor(bytes, 0);
  } else if (!unscramble && !HasMarker(bytes)) {
    Xor(bytes, 0);
    bytes.insert(bytes.begin(), kEncFileMarker, kEncFileMarker + kEncFileMarkerLength);
  }
  if (!WriteFile(output, bytes)) {
    std::fprintf(stderr, "varnok_scramble: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
