// desktop: the varnok player's entry point: the game, or with --demo the engine demo.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "DataDirLock.h"
#include "DemoApplication.h"
#include "DemoArt.h"
#include "FontLocator.h"
#include "Player.h"
#include "PlayerOptions.h"
#include "ResidentMemory.h"
#include "StageShortcut.h"
#include "app/AppInit.h"
#include "autoplay/AutoPlay.h"
#include "engine/base/Log.h"
#include "engine/io/FileReader.h"
#include "journal/DataDigest.h"
#include "journal/Journal.h"

namespace {

// A folder of this process for the run: the demo's pictures, the built-in player's data.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& use)
      : path((std::filesystem::temp_directory_path() /
              ("varnok-" + use + "-" + std::to_string(getpid())))
                 .string()) {
    std::filesystem::create_directories(path, error);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path, error); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string path;
  std::error_code error;
};

int playDemo(const varnok::PlayerOptions& options) {
  const std::string font = varnok::locateFont("DejaVu Sans:style=Bold");
  if (font.empty()) {
    std::fprintf(stderr, "varnok: no TrueType font found (install fonts-dejavu-core)\n");
    return 1;
  }
  const ScratchFolder art("demo");
  if (!varnok::DemoArt::write(art.path)) {
    std::fprintf(stderr, "varnok: cannot write the demo's pictures into %s\n", art.path.c_str());
    return 1;
  }
  varnok::DemoApplication demo(art.path, font);
  return varnok::Player(options).run(demo);
}

// The journal at `path`, read by `parse` and checked against the data files.
sJournalRead readJournal(const std::string& path, const std::string& assets,
                         sJournalRead (*parse)(std::string_view)) {
  const std::optional<std::vector<uint8_t>> bytes = engine::FileReader::shared().readBytes(path);
  if (!bytes) return {std::nullopt, "cannot read the journal"};
  sJournalRead read =
      parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (read.journal && read.journal->dataDigest != DataFilesDigest(assets)) {
    return {std::nullopt, "it was recorded with other data files"};
  }
  return read;
}

// The run starts where the journal's did.
void takeStart(const sJournal& journal, varnok::PlayerOptions& options) {
  options.stage = journal.stage;
  for (const sJournalPlacement& place : journal.placements) {
    options.placements.push_back({place.unit, place.position});
  }
}

// The built-in player: one result line per battle on stdout, with --verbose the memory in use
// after each battle on stderr; exit 0 when it ran, whatever the battles' outcomes.
int playAutoplay(const varnok::PlayerOptions& options, engine::Application& game) {
  sAutoPlayPlan plan;
  plan.stage = options.stage.value_or(0);
  plan.campaign = options.campaign;
  plan.roster = options.roster;
  plan.idle = options.idle;
  plan.battles = options.battles.value_or(1);
  AutoPlay autoplay(game, plan);
  if (options.verbose) {
    autoplay.SetBackOnMapHook([](int battles) {
      if (const std::optional<varnok::ResidentMemory> memory = varnok::readResidentMemory()) {
        engine::logDebug("autoplay",
                         "after battle %d: resident %ld KiB, peak %ld KiB, heap %ld KiB", battles,
                         memory->kib, memory->peakKib, memory->heapKib);
      }
    });
  }
  const int code = varnok::Player(options, nullptr).run(autoplay);
  return autoplay.failed() ? 2 : code;
}

// The journal to play back, with the stage it starts from put into the options; none, with the
// reason on stderr, when it cannot be played against these data files.
std::optional<sJournal> loadReplay(varnok::PlayerOptions& options) {
  sJournalRead read = readJournal(options.replay, options.assets, ParseJournal);
  if (!read.journal) {
    std::fprintf(stderr, "varnok: cannot replay %s: %s\n", options.replay.c_str(),
                 read.error.c_str());
    return std::nullopt;
  }
  takeStart(*read.journal, options);
  return std::move(read.journal);
}

// The battle's life was spent when it started; letting a killed run go only lets its journal go.
void discardJournal(const std::string& path) {
  engine::logDebug("varnok", "discarding the journal %s", path.c_str());
  std::error_code error;
  if (!std::filesystem::remove(path, error) && error) {
    std::fprintf(stderr, "varnok: cannot discard the journal %s: %s\n", path.c_str(),
                 error.message().c_str());
  }
}

// An ordinary start journals into the data dir. A journal found there is a killed run's: it is
// given back to be offered for resuming, or put aside with a warning when it cannot be trusted.
std::optional<sJournal> findResume(varnok::PlayerOptions& options) {
  const std::string path = options.dataDir + "/battle.journal";
  if (options.record.empty()) {
    options.record = path;
    options.ownJournal = path;
  }
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  if (options.declineResume) {
    discardJournal(path);
    return std::nullopt;
  }
  sJournalRead read = readJournal(path, options.assets, ParseUnfinishedJournal);
  if (!read.journal) {
    const std::string aside = path + ".bad";
    std::filesystem::rename(path, aside, error);
    std::fprintf(stderr, "varnok: not resuming from %s: %s; %s\n", path.c_str(), read.error.c_str(),
                 error ? "it could not be put aside" : ("it is put aside as " + aside).c_str());
    return std::nullopt;
  }
  return std::move(read.journal);
}

// Whether the killed run of the journal found is taken up: asked in the resume window unless
// --resume said yes already. A declined journal is discarded; none when the question was left
// unanswered, with the exit code.
std::optional<int> askResume(varnok::Player& player, varnok::PlayerOptions& options,
                             std::optional<sJournal>& found) {
  if (!found) return std::nullopt;
  const std::string path = options.dataDir + "/battle.journal";
  if (!options.acceptResume) {
    switch (player.offerResume()) {
      case varnok::Player::ResumeAnswer::Failed:
        return 1;
      case varnok::Player::ResumeAnswer::Unanswered:
        // The journal stays for the next start to ask again.
        return 0;
      case varnok::Player::ResumeAnswer::Decline:
        discardJournal(path);
        found.reset();
        return std::nullopt;
      case varnok::Player::ResumeAnswer::Resume:
        break;
    }
  }
  engine::logDebug("varnok", "resuming the run of %s from frame %llu", path.c_str(),
                   static_cast<unsigned long long>(found->LastFrame()));
  takeStart(*found, options);
  options.ownJournal = path;
  options.resume = true;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  varnok::ParsedOptions parsed = varnok::parsePlayerOptions(
      argc, argv, [](const char* name) -> const char* { return std::getenv(name); });
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0) std::fputc('\n', stderr);
    return parsed.exitCode;
  }
  std::optional<ScratchFolder> scratch;
  if (parsed.options->scratchDataDir) {
    scratch.emplace("autoplay");
    parsed.options->dataDir = scratch->path;
  }
  engine::setVerboseLogging(parsed.options->verbose);
  const varnok::DataDirLock lock(parsed.options->dataDir);
  if (lock.state() == varnok::DataDirLock::State::Busy) {
    std::fprintf(stderr, "varnok: another copy of varnok is running with the data directory '%s'\n",
                 parsed.options->dataDir.c_str());
    return 2;
  }
  if (parsed.options->demo) return playDemo(*parsed.options);
  if (parsed.options->configPort) VarnokSetConfigPort(*parsed.options->configPort);
  varnok::PlayerOptions options = *parsed.options;
  std::optional<sJournal> replay;
  std::optional<sJournal> killed;
  if (!options.replay.empty()) {
    replay = loadReplay(options);
    if (!replay) return 2;
  } else if (!options.stage && !options.seed && !options.autoplay) {
    killed = findResume(options);
  }
  engine::Application& game = *VarnokAppInit();
  if (options.autoplay) return playAutoplay(options, game);
  varnok::Player player(options);
  if (const std::optional<int> unanswered = askResume(player, options, killed)) return *unanswered;
  const sJournal* journal = replay ? &*replay : (killed ? &*killed : nullptr);
  player.takeUp(options, journal);
  if (!options.stage) return player.run(game);
  varnok::StageShortcut shortcut(game, *options.stage, options.placements);
  const int code = player.run(shortcut);
  return shortcut.failed() ? 2 : code;
}
