/*
 * Hashes the data files below Config in three steps: collect the paths, sort them, then feed each
 * file's name, size and bytes to Fnv.
 */
#include "journal/DataDigest.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/io/FileReader.h"
#include "journal/Fnv.h"

uint64_t DataFilesDigest(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path config = fs::path(root) / "Config";
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(config, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  // Directory iteration has no fixed order, so without the sort equal folders could digest
  // differently.
  std::sort(files.begin(), files.end());
  Fnv hash;
  for (const fs::path& file : files) {
    hash.Add(file.lexically_relative(config).generic_string());
    const std::vector<uint8_t> bytes =
        engine::FileReader::shared().readBytes(file.string()).value_or(std::vector<uint8_t>{});
    // The size marks where one file's bytes end.
    hash.Add(static_cast<int64_t>(bytes.size()));
    hash.Add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return hash.Value();
}
