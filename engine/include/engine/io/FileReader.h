// io: whole-file reading through an ordered list of search paths.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds a file by trying each search path in order and reads it whole. A relative path is joined
// to each search path as it is; an absolute path is used as it is. With no search paths, relative
// paths are taken from the working directory. Only regular files (or links to them) count.
//
// Files may also be held in memory (the overlay), for tests and fuzzing that feed loaders without
// touching the disk: an overlay file is found by exactly the path it was given under, before any
// search path, by exists() and the readers; it has no fullPath() on disk.
//
// Main thread only for setSearchPaths(), addSearchPath() and the overlay's setters; the readers
// are const and may run on any thread while the paths and the overlay stay unchanged.
class FileReader {
 public:
  // The process-wide reader that the engine's loaders use.
  static FileReader& shared();

  void setSearchPaths(std::vector<std::string> paths);
  // Appends a path, tried after those already set.
  void addSearchPath(std::string path);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Replaces the overlay file at `path` (or adds it).
  void setOverlayFile(const std::string& path, std::vector<uint8_t> bytes);
  void clearOverlay();

  // The path of the first place on disk that holds the file; nullopt when none does.
  std::optional<std::string> fullPath(const std::string& path) const;
  bool exists(const std::string& path) const;

  // The file's bytes; nullopt when it is missing or cannot be read, empty for an empty file.
  std::optional<std::vector<uint8_t>> readBytes(const std::string& path) const;
  // The same bytes as a string, unchanged (no line-ending or encoding conversion).
  std::optional<std::string> readText(const std::string& path) const;

 private:
  std::vector<std::string> searchPaths_;
  std::map<std::string, std::vector<uint8_t>> overlay_;
};

}  // namespace engine
