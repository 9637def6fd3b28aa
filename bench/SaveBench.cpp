// What a won battle costs to store on a real settings file: its four saves (next stage, stars,
// prize, unlock) as one transaction, against the same saves each committed and synced alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Core.h"
#include "engine/io/SettingsStore.h"
#include "save/SaveDataCenter.h"

namespace {

// A settings file of this process's own in the temporary folder, the save data loaded from it.
class SaveFile {
 public:
  SaveFile()
      : folder_(std::filesystem::temp_directory_path() /
                ("varnok-save-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    engine::Core::reset();
    engine::SettingsStore::setShared(
        engine::SettingsStore::open((folder_ / "settings.db").string()));
    SaveDataCenter::ResetForTest();
    SaveDataCenter::GetInstance()->Create();
  }
  ~SaveFile() {
    SaveDataCenter::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

 private:
  std::filesystem::path folder_;
};

// The saves of the win of `stage`, as the battle's end made them before it had transactions:
// the stage climbs by one each win, the prize adds up and the unlock climbs slot 0's id, so
// every save stores something.
bool SaveWin(SaveDataCenter* save, int stage) {
  const int unit = save->GetUnit()[0];
  if (!save->SetMaxStageIndex(stage + 1) || !save->SetStageStar(stage % 200, 1 + stage % 3)) {
    return false;
  }
  sGlobalData* block = save->GetGlobalData(false);
  block->money += 10;
  return save->SaveGlobalData(block) && save->ReplaceUnit(unit, unit + 1);
}

void BM_WinAsOneTransaction(benchmark::State& state) {
  const SaveFile file;
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  int stage = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(save->RunTransaction([save, stage] { return SaveWin(save, stage); }));
    ++stage;
  }
}
BENCHMARK(BM_WinAsOneTransaction)->Unit(benchmark::kMicrosecond);

void BM_WinAsFourCommits(benchmark::State& state) {
  const SaveFile file;
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  int stage = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveWin(save, stage));
    ++stage;
  }
}
BENCHMARK(BM_WinAsFourCommits)->Unit(benchmark::kMicrosecond);

}  // namespace
