// journal: the digest of the game's data files, telling a journal of other data apart.
#pragma once

#include <cstdint>
#include <string>

// Every file below `root`/Config, by relative path in sorted order, with its bytes; a missing
// folder digests as empty.
uint64_t DataFilesDigest(const std::string& root);
