/*
 * Turns the command line into a PlayerOptions, or into a message and an exit code.
 * parsePlayerOptions walks the arguments once, handing each to setSwitch and then, with the
 * argument after it, to setValue, which reads numbers and points through the strict helpers. Rules
 * that involve several flags wait until the loop is over, so the order of flags on the command
 * line does not matter to them. The file system is checked last, and the data directory is created
 * only when everything else has passed. Helpers report a problem as bare text, and failure() alone
 * adds the program name and the exit code.
 */
#include "PlayerOptions.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace varnok {
namespace {

// Wraps a problem as a result without options and with exit code 2. The helpers' texts therefore
// carry neither the "varnok: " prefix nor the hint about --help.
ParsedOptions failure(const std::string& message) {
  return {std::nullopt, 2, "varnok: " + message + " (see --help)"};
}

// Reads the whole text as a decimal number within min and max, both included, or gives nothing.
// from_chars skips no white space and accepts no plus sign, and for an unsigned Number no minus
// sign either, so " 5", "+5" and a seed of "-1" are all refused.
template <typename Number>
std::optional<Number> number(const std::string& text, Number min, Number max) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Each test catches a different input: the error code covers empty text, text without digits and
  // values too large for Number; stop != end covers trailing characters, as in "2x", where parsing
  // stops at the x; the last two cover a well-formed number out of range, such as 9 for --scale.
  if (error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

// Picks the directory used when --data-dir is absent: XDG_DATA_HOME first, then HOME. An empty
// result means that neither was usable, which parsePlayerOptions turns into an error.
std::string defaultDataDir(const char* (*environment)(const char*)) {
  const char* xdg = environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over and HOME is tried instead, so the data directory does
  // not depend on where the program was started.
  if (xdg && *xdg == '/') return std::string(xdg) + "/varnok";
  const char* home = environment("HOME");
  if (home && *home) return std::string(home) + "/.local/share/varnok";
  return {};
}

// "X,Y@F": a point of the design area and a frame.
std::optional<ScriptedTap> parseTap(const std::string& value) {
  const size_t comma = value.find(',');
  const size_t at = value.find('@');
  // With both separators present and in order, the length at - comma - 1 used for y cannot wrap
  // around. For "360,240@120" the comma is at 3 and the @ at 7, so x is "360", y is the 3
  // characters from 4, "240", and the frame is "120".
  if (comma == std::string::npos || at == std::string::npos || at < comma) return std::nullopt;
  // Both edges of the design area count as valid, so x may be 720 and y may be 480.
  const std::optional<int> x = number<int>(value.substr(0, comma), 0, 720);
  const std::optional<int> y = number<int>(value.substr(comma + 1, at - comma - 1), 0, 480);
  const std::optional<uint64_t> frame = number<uint64_t>(value.substr(at + 1), 0, UINT64_MAX);
  if (!x || !y || !frame) return std::nullopt;
  return ScriptedTap{*x, *y, *frame};
}

// "ID@POS": a unit id and a unit position.
std::optional<UnitPlacement> parsePlacement(const std::string& value) {
  // Without an @, at is npos, and substr(0, at) yields the whole text as the unit.
  const size_t at = value.find('@');
  const std::optional<int> unit = number<int>(value.substr(0, at), 0, INT32_MAX);
  // The npos case needs its own branch because npos + 1 wraps to 0: a plain "5" would otherwise be
  // read twice and become unit 5 on position 5. The limit 11 fits positions counted as lane x 4 +
  // column, so "1@4" puts unit 1 in lane 1, column 0.
  const std::optional<int> position =
      at == std::string::npos ? std::nullopt : number<int>(value.substr(at + 1), 0, 11);
  if (!unit || !position) return std::nullopt;
  return UnitPlacement{*unit, *position};
}

// The built-in player's flags that take a value.
std::optional<std::string> setAutoplayValue(const std::string& flag, const std::string& value,
                                            PlayerOptions& options) {
  // setValue passes on just --battles and --roster, so the branches below can test the value
  // alone, taking the flag to be --roster.
  if (flag == "--battles") {
    options.battles = number<int>(value, 1, 1000000);
    if (!options.battles) return "--battles takes a whole number from 1 to 1000000";
  } else if (value == "start") {
    options.roster = eRoster::Start;
  } else if (value == "earned") {
    options.roster = eRoster::Earned;
  } else if (value == "max") {
    options.roster = eRoster::Max;
  } else {
    return "--roster takes start, earned or max";
  }
  return std::nullopt;
}

// Stores the value of a flag that takes one; what is wrong with the value, if anything.
std::optional<std::string> setValue(const std::string& flag, const std::string& value,
                                    PlayerOptions& options) {
  if (flag == "--frames") {
    options.frames = number<uint64_t>(value, 1, UINT64_MAX);
    if (!options.frames) return "--frames takes a whole number of at least 1";
  } else if (flag == "--seed") {
    options.seed = number<uint32_t>(value, 0, UINT32_MAX);
    if (!options.seed) return "--seed takes a whole number from 0 to 4294967295";
  } else if (flag == "--scale") {
    // The number goes through a local because options.scale is a plain int with a default, unlike
    // frames or seed, where an empty optional means the flag was not given. --speed works the same
    // way.
    const auto scale = number<int>(value, 1, 8);
    if (!scale) return "--scale takes a whole number from 1 to 8";
    options.scale = *scale;
  } else if (flag == "--stage") {
    options.stage = number<int>(value, 0, INT32_MAX);
    if (!options.stage) return "--stage takes a stage number (0 for the first stage)";
  } else if (flag == "--place") {
    const std::optional<UnitPlacement> placement = parsePlacement(value);
    if (!placement) return "--place takes a unit id and a unit position 0-11, as 1@4";
    // --place and --tap add to a list when repeated; the other flags with a value overwrite what
    // an earlier use stored.
    options.placements.push_back(*placement);
  } else if (flag == "--roster" || flag == "--battles") {
    return setAutoplayValue(flag, value, options);
  } else if (flag == "--tap") {
    const std::optional<ScriptedTap> tap = parseTap(value);
    if (!tap) return "--tap takes a design point and a frame, as 360,240@120";
    options.taps.push_back(*tap);
  } else if (flag == "--speed") {
    const auto speed = number<int>(value, 1, 64);
    if (!speed) return "--speed takes a whole number from 1 to 64";
    options.speed = *speed;
  } else if (flag == "--record") {
    options.record = value;
  } else if (flag == "--replay") {
    options.replay = value;
  } else if (flag == "--config-port") {
    options.configPort = number<int>(value, 1, 65535);
    if (!options.configPort) return "--config-port takes a port number from 1 to 65535";
  } else if (flag == "--screenshot") {
    options.screenshot = value;
  } else if (flag == "--data-dir") {
    options.dataDir = value;
  } else {
    // The last branch takes whatever flag is left, which is --assets as long as the list of names
    // in parsePlayerOptions matches the branches here. A name added there without a branch here
    // would end up as the assets directory.
    options.assets = value;
  }
  return std::nullopt;
}

// Sets the switch `flag` names; false when it names none.
bool setSwitch(const std::string& flag, PlayerOptions& options) {
  if (flag == "--headless") {
    options.headless = true;
  } else if (flag == "--demo") {
    options.demo = true;
  } else if (flag == "--no-video") {
    options.video = false;
  } else if (flag == "--verbose") {
    options.verbose = true;
  } else if (flag == "--autoplay") {
    options.autoplay = true;
  } else if (flag == "--campaign") {
    options.campaign = true;
  } else if (flag == "--idle") {
    options.idle = true;
  } else if (flag == "--no-resume") {
    options.declineResume = true;
  } else if (flag == "--resume") {
    options.acceptResume = true;
  } else {
    // Not an error yet: the caller goes on to look for the name among the flags that take a value.
    return false;
  }
  return true;
}

// A flag given without the one it belongs with.
std::optional<std::string> misplacedFlag(const PlayerOptions& options, bool rosterGiven) {
  // This asks whether a stage was given, not whether it is non-zero, so --stage 0 satisfies it.
  if (!options.placements.empty() && !options.stage) return "--place needs --stage";
  if (!options.autoplay && (options.campaign || rosterGiven || options.idle || options.battles)) {
    return "--campaign, --roster, --idle and --battles need --autoplay";
  }
  if (options.campaign && options.battles) {
    return "--battles repeats one stage; --campaign plays each stage in turn";
  }
  if (options.autoplay && (!options.placements.empty() || !options.taps.empty())) {
    return "--place and --tap do not go with --autoplay: it plays by itself";
  }
  if (options.campaign && options.stage) return "--campaign plays every stage: leave out --stage";
  // rosterGiven is tracked apart from the options because eRoster::Start is also the default:
  // options.roster alone cannot tell "--roster start" from no flag at all.
  if (options.campaign && rosterGiven) {
    return "--campaign starts with a new player's roster: leave out --roster";
  }
  // --place is not listed but is refused with --replay all the same: without --stage it fails the
  // first rule, and with --stage it fails this one.
  if (!options.replay.empty() &&
      (options.stage || !options.taps.empty() || options.seed || !options.record.empty())) {
    return "--replay takes its seed, stage and input from the journal";
  }
  if (options.autoplay && (!options.replay.empty() || !options.record.empty())) {
    return "--record and --replay do not go with --autoplay";
  }
  if (options.acceptResume && options.declineResume) return "--resume or --no-resume, not both";
  return std::nullopt;
}

// The built-in player writes progress of its own making: never onto a player's saved games.
std::optional<std::string> autoplayDataDir(PlayerOptions& options) {
  if (!options.autoplay) return std::nullopt;
  if (options.dataDir.empty()) {
    // dataDir stays empty here, and the flag makes parsePlayerOptions return before it would fill
    // in the player's default directory.
    options.scratchDataDir = true;
    return std::nullopt;
  }
  std::error_code error;
  // The name must stay the one Player's openSettings uses for the database. Its presence alone
  // decides, and a directory that does not exist yet passes, since parsePlayerOptions makes it
  // afterwards.
  if (std::filesystem::exists(std::filesystem::path(options.dataDir) / "settings.db", error)) {
    return "--autoplay plays on a fresh data directory; '" + options.dataDir +
           "' holds saved progress";
  }
  return std::nullopt;
}

}  // namespace

// The ranges and defaults in this text are kept by hand: a changed limit in setValue or a changed
// default in PlayerOptions has to be repeated here.
std::string playerUsage() {
  return "usage: varnok [flags]\n"
         "  --headless        no window and no audio device; draws offscreen only when a\n"
         "                    screenshot is asked for, otherwise not at all\n"
         "  --frames N        stop after N frames (each advances 1/60 s); without it the run\n"
         "                    goes on until the window closes, or SIGINT or SIGTERM\n"
         "  --screenshot FILE write a PNG of the last frame\n"
         "  --data-dir DIR    where the settings database lives (made when missing;\n"
         "                    default $XDG_DATA_HOME/varnok or ~/.local/share/varnok)\n"
         "  --seed N          seed of the shared random generator\n"
         "  --scale K         window of K x the 720 x 480 design size (default 2)\n"
         "  --assets DIR      root of the game's data files (default: the build's assets/)\n"
         "  --demo            play the engine demo instead of the game\n"
         "  --stage N         go straight from the menu into the battle of stage N (0: the first)\n"
         "  --place ID@POS    with --stage: put unit ID on unit position POS (0-11, lane x 4 +\n"
         "                    column) as the battle begins; may be given again\n"
         "  --tap X,Y@F       a touch at the design point (X,Y), y up, before frame F is\n"
         "                    stepped (frames count from 0, the resume window's included);\n"
         "                    may be given again\n"
         "  --record FILE     write the journal of the run (its inputs and state digests) to FILE\n"
         "  --replay FILE     play a journal back, checking its digests: exit 2 when it cannot\n"
         "                    be played, 3 when the game runs differently\n"
         "  --speed K         a windowed replay at K x the normal pace (default 1)\n"
         "  --no-video        the stand-in ad manager has no video to play\n"
         "  --config-port P   ask the remote configuration of 127.0.0.1:P instead of the\n"
         "                    build's server (local servers and tests)\n"
         "  --autoplay        the built-in player plays stage 0, or --stage N, and writes one\n"
         "                    line per battle on stdout; on a fresh data directory (a\n"
         "                    scratch one unless --data-dir names an empty one)\n"
         "  --campaign        with --autoplay: every stage in order, spending the gold won\n"
         "  --roster LEVEL    with --autoplay: start (a new player's), earned (as a player\n"
         "                    reaching the stage) or max (everything upgraded)\n"
         "  --idle            with --autoplay: the built-in player touches nothing\n"
         "  --battles N       with --autoplay: N battles of the stage in a row, each back\n"
         "                    through the result window to the stage map, whose button\n"
         "                    starts the next (--verbose adds the memory in use after each)\n"
         "  --resume          take up a killed run's battle without asking\n"
         "  --no-resume       let a killed run's battle go (its journal is discarded) without\n"
         "                    asking\n"
         "  --verbose         debug lines on stderr as well as errors and warnings\n"
         "  --help            this text\n";
}

// Arguments are read from index 1, after the program name, and the first problem found ends the
// parse.
ParsedOptions parsePlayerOptions(int argc, const char* const* argv,
                                 const char* (*environment)(const char*)) {
  PlayerOptions options;
  options.assets = VARNOK_DEFAULT_ASSETS;
  bool rosterGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Help ends the parse at once with exit code 0, skipping the later checks, so it works without
    // an assets directory. A faulty flag standing before it is still reported first.
    if (flag == "--help") return {std::nullopt, 0, playerUsage()};
    if (setSwitch(flag, options)) continue;
    if (flag != "--frames" && flag != "--screenshot" && flag != "--data-dir" && flag != "--seed" &&
        flag != "--scale" && flag != "--assets" && flag != "--stage" && flag != "--place" &&
        flag != "--tap" && flag != "--record" && flag != "--replay" && flag != "--speed" &&
        flag != "--config-port" && flag != "--roster" && flag != "--battles") {
      return failure("unknown flag '" + flag + "'");
    }
    // Refusing an empty value lets the rest of the code read an empty string in record, replay,
    // screenshot or dataDir as "not given".
    if (i + 1 >= argc || *argv[i + 1] == '\0') return failure(flag + " needs a value");
    // The increment consumes the value so that the loop's own step lands on the next flag: in
    // "--frames 60 --headless", i goes from 1 to 2 here and then to 3.
    if (std::optional<std::string> wrong = setValue(flag, argv[++i], options)) {
      return failure(*wrong);
    }
    rosterGiven = rosterGiven || flag == "--roster";
  }

  if (const std::optional<std::string> wrong = misplacedFlag(options, rosterGiven)) {
    return failure(*wrong);
  }
  // With an error code passed in, the file system calls below report a failed lookup as false
  // instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(options.assets, error)) {
    return failure("the assets directory '" + options.assets + "' does not exist");
  }
  // The demo brings its own pictures; the game needs its configuration.
  if (!options.demo &&
      !std::filesystem::is_directory(std::filesystem::path(options.assets) / "Config", error)) {
    return failure(options.assets + " is not a game assets directory (it has no Config/ folder)");
  }
  if (!options.screenshot.empty()) {
    // A bare file name such as "shot.png" has an empty parent path and needs no check. For
    // "out/shot.png" the folder "out" must exist now; the picture is written only after the last
    // frame, when a long run would already be spent.
    const std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
      return failure("the screenshot's directory '" + folder.string() + "' does not exist");
    }
  }
  // This has to come before the default directory is filled in, because it recognises a missing
  // --data-dir by dataDir being empty.
  if (const std::optional<std::string> wrong = autoplayDataDir(options)) return failure(*wrong);
  // The options leave here with an empty dataDir, so the scratch folder has to be set in them
  // before Player::run opens the settings store.
  if (options.scratchDataDir) return {std::move(options), 0, {}};
  if (options.dataDir.empty()) options.dataDir = defaultDataDir(environment);
  if (options.dataDir.empty())
    return failure("no --data-dir given and neither XDG_DATA_HOME nor HOME set");
  // The outcome is judged by the is_directory test that follows rather than by this call's result,
  // which is false also when the directory already exists.
  std::filesystem::create_directories(options.dataDir, error);
  if (!std::filesystem::is_directory(options.dataDir, error)) {
    return failure("cannot make the data directory '" + options.dataDir + "'");
  }
  return {std::move(options), 0, {}};
}

}  // namespace varnok
