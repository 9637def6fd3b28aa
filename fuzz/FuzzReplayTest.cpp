// Runs each fuzz entry point over its committed seed corpus and seeded mutations of the seeds,
// so that the ordinary test run covers them without clang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/io/FileReader.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Target = int (*)(const uint8_t*, size_t);

// A small corpus has each seed mutated this often; a large one (found by the fuzzer and
// merged) shares about kMutationsPerCorpus among its seeds, at least kMinMutationsPerSeed each.
constexpr int kMutationsPerSeed = 500;
constexpr int kMutationsPerCorpus = 5000;
constexpr int kMinMutationsPerSeed = 5;

// An entry that cannot be read still counts, as an empty seed, so the length of the result depends
// only on the number of directory entries. The iterator promises no particular order.
std::vector<Bytes> Seeds(const std::string& corpus) {
  std::vector<Bytes> seeds;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(VARNOK_FUZZ_CORPUS) / corpus)) {
    seeds.push_back(
        engine::FileReader::shared().readBytes(entry.path().string()).value_or(Bytes{}));
  }
  return seeds;
}

// Flips, overwrites, inserts, drops and truncates a few bytes.
Bytes Mutate(Bytes bytes, std::mt19937& random) {
  // One to four edits, each applied to the result of the one before.
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    // An empty input takes position 0, which avoids a modulo by zero; inserting then still works,
    // and the flip, overwrite and drop cases skip it.
    const size_t at = bytes.empty() ? 0 : random() % bytes.size();
    switch (random() % 5) {
      case 0:
        if (!bytes.empty()) bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
      case 1:
        if (!bytes.empty()) bytes[at] = static_cast<uint8_t>(random());
        break;
      case 2:
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     static_cast<uint8_t>(random()));
        break;
      case 3:
        if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default:
        // Keeps only the bytes before the position, so a non-empty input loses at least one byte
        // and position 0 leaves nothing.
        bytes.resize(at);
        break;
    }
  }
  return bytes;
}

// The number of inputs run.
int Replay(const std::string& corpus, Target target) {
  const std::vector<Bytes> seeds = Seeds(corpus);
  if (seeds.empty()) return 0;
  const int mutations = std::clamp(kMutationsPerCorpus / static_cast<int>(seeds.size()),
                                   kMinMutationsPerSeed, kMutationsPerSeed);
  std::mt19937 random(20240611);
  int runs = 0;
  for (const Bytes& seed : seeds) {
    target(seed.data(), seed.size());
    ++runs;
    for (int i = 0; i < mutations; ++i) {
      const Bytes input = Mutate(seed, random);
      target(input.data(), input.size());
      ++runs;
    }
  }
  return runs;
}

TEST(SaveDataCenter, SurvivesTheFuzzCorpus) {
  // Three seeds give 3 * 501 = 1503 runs. The bound is a minimum: extra seeds pass, while a corpus
  // that lost one fails.
  EXPECT_GE(Replay("save_data", &FuzzSaveData), 3 * (kMutationsPerSeed + 1));
}

TEST(DataCenter, LoadersSurviveTheFuzzCorpus) {
  EXPECT_GE(Replay("config", &FuzzConfig), 8 * (kMutationsPerSeed + 1));
}

TEST(DataCenter, ParseColliderSurvivesTheFuzzCorpus) {
  EXPECT_GE(Replay("collider", &FuzzCollider), 4 * (kMutationsPerSeed + 1));
}

TEST(Journal, ParseJournalSurvivesTheFuzzCorpus) {
  EXPECT_GE(Replay("journal", &FuzzJournal), 4 * (kMutationsPerSeed + 1));
}

TEST(FileReaders, SurviveTheirFuzzCorpora) {
  const struct {
    const char* corpus;
    Target target;
    int seeds;
  } cases[] = {
      {"layout", &FuzzLayout, 3},
      {"particle", &FuzzParticle, 3},
      {"armature", &FuzzArmature, 3},
      {"sound_table", &FuzzSoundTable, 2},
      {"resource_list", &FuzzResourceList, 2},
      {"remote_answer", &FuzzRemoteAnswer, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corpus);
    EXPECT_GE(Replay(c.corpus, c.target), c.seeds * (kMutationsPerSeed + 1));
  }
}

}  // namespace
