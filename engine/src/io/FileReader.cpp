/*
 * Turns a path into the contents of a file, as bytes or as text. A read first looks for the exact
 * path among the overlay's in-memory entries; only on a miss does it resolve the path on disk
 * through the search paths and load the file found. Failure at either disk step comes back as an
 * empty optional, whereas an empty file gives an empty buffer.
 */
#include "engine/io/FileReader.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kFirstChunk = std::size_t{64} * 1024;

bool isFile(const fs::path& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreachable path answer false instead of throwing.
  return fs::is_regular_file(path, error);
}

// Reads to the end instead of trusting the size: the size only sizes the first read.
template <typename Buffer>
std::optional<Buffer> readWhole(const std::string& path) {
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  Buffer data;
  // One byte past the size lets the first read see the end without a second pass.
  data.resize(error ? kFirstChunk : static_cast<std::size_t>(size) + 1);
  std::size_t used = 0;
  for (;;) {
    // A 10-byte file gets 11 bytes, reads 10 and stops; if it has grown to 11 or more, the buffer
    // is full and doubles to 22.
    if (used == data.size()) data.resize(data.size() * 2);
    const std::size_t wanted = data.size() - used;
    const std::size_t got = std::fread(data.data() + used, 1, wanted, file.get());
    used += got;
    if (got < wanted) break;
  }
  // A short read means either the end or an error; on an error the partial data is dropped.
  if (std::ferror(file.get())) return std::nullopt;
  data.resize(used);
  return data;
}

}  // namespace

FileReader& FileReader::shared() {
  static FileReader reader;
  return reader;
}

void FileReader::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_ = std::move(paths);
}

void FileReader::addSearchPath(std::string path) {
  searchPaths_.push_back(std::move(path));
}

std::optional<std::string> FileReader::fullPath(const std::string& path) const {
  if (path.empty()) return std::nullopt;
  const fs::path wanted(path);
  // Without search paths a relative path is tried against the working directory; once there are
  // some, only they are tried.
  if (wanted.is_absolute() || searchPaths_.empty()) {
    if (isFile(wanted)) return path;
    return std::nullopt;
  }
  // The first match wins, so earlier search paths shadow later ones.
  for (const std::string& base : searchPaths_) {
    const fs::path candidate = fs::path(base) / wanted;
    if (isFile(candidate)) return candidate.string();
  }
  return std::nullopt;
}

void FileReader::setOverlayFile(const std::string& path, std::vector<uint8_t> bytes) {
  overlay_[path] = std::move(bytes);
}

void FileReader::clearOverlay() {
  overlay_.clear();
}

bool FileReader::exists(const std::string& path) const {
  // An overlay entry counts as existing even though fullPath, which looks only on disk, may find
  // nothing.
  return overlay_.count(path) != 0 || fullPath(path).has_value();
}

std::optional<std::vector<uint8_t>> FileReader::readBytes(const std::string& path) const {
  if (const auto held = overlay_.find(path); held != overlay_.end()) return held->second;
  const std::optional<std::string> full = fullPath(path);
  if (!full) return std::nullopt;
  return readWhole<std::vector<uint8_t>>(*full);
}

std::optional<std::string> FileReader::readText(const std::string& path) const {
  if (const auto held = overlay_.find(path); held != overlay_.end()) {
    return std::string(held->second.begin(), held->second.end());
  }
  const std::optional<std::string> full = fullPath(path);
  if (!full) return std::nullopt;
  return readWhole<std::string>(*full);
}

}  // namespace engine
