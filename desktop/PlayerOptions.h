// desktop: the player's command-line flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BattleSetUp.h"
#include "autoplay/Shopping.h"

namespace varnok {

// A scripted touch: a finger down and up at a design point before the frame is stepped.
struct ScriptedTap {
  int x = 0;
  int y = 0;
  uint64_t frame = 0;
};

struct PlayerOptions {
  bool headless = false;
  std::optional<uint64_t> frames;  // stop after that many frames; none: until the window closes
  std::string screenshot;          // PNG of the last frame; empty: none
  std::string dataDir;             // where the settings database lives
  std::optional<uint32_t> seed;
  int scale = 2;
  std::string assets;  // the first search path
  bool demo = false;   // the engine demo instead of the game
  // Whether the stand-in Java side has an ad video to play.
  bool video = true;
  // Debug lines on stderr too; errors and warnings always go there.
  bool verbose = false;
  // A stage index: its battle is entered once start-up reaches the menu.
  std::optional<int> stage;
  // Units put on the battle's unit positions as the stage's battle begins (with --stage).
  std::vector<UnitPlacement> placements;
  // The built-in player plays the stage (or from --stage N the campaign) with the roster level.
  bool autoplay = false;
  bool campaign = false;
  eRoster roster = eRoster::Start;
  bool idle = false;  // the built-in player never touches anything
  // The built-in player's battles of one stage in a row, each after the first begun on the map;
  // none: one.
  std::optional<int> battles;
  // The built-in player without --data-dir: a fresh folder for the run, removed after it.
  bool scratchDataDir = false;
  std::vector<ScriptedTap> taps;
  // The journal the run writes; empty: none.
  std::string record;
  // The journal the run plays back; empty: none.
  std::string replay;
  // The run's own journal in the data dir, empty: none. It goes when the run ends normally and
  // stays behind when the run is killed, to be resumed at the next start.
  std::string ownJournal;
  // The replay is a killed run's journal, taken up: played unseen to its last frame, then the run
  // goes on with the stored progress, recording into the same journal.
  bool resume = false;
  // A killed run's journal is discarded rather than resumed, without asking.
  bool declineResume = false;
  // A killed run's journal is resumed without asking.
  bool acceptResume = false;
  // A windowed replay's pace in times the normal speed.
  int speed = 1;
  // The remote configuration's port on 127.0.0.1 instead of the build's server; none: the
  // shipped server.
  std::optional<int> configPort;
};

// The flags, or a message and exit code: 0 for --help (usage on stdout), 2 for a bad flag or a
// missing directory (the reason on stderr).
struct ParsedOptions {
  std::optional<PlayerOptions> options;
  int exitCode = 0;
  std::string message;
};

// `environment` looks up XDG_DATA_HOME and HOME (getenv in the player, a table in tests).
ParsedOptions parsePlayerOptions(int argc, const char* const* argv,
                                 const char* (*environment)(const char*));

// The usage text.
std::string playerUsage();

}  // namespace varnok
