/*
 * Pins down the game's free helper functions: byte scrambling, text splitting and replacing, time
 * conversion, reading of config files and pausing of node trees. Most tests run a table of inputs
 * against expected results, with the edge cases as rows. The file tests scramble their input with
 * XorCrypt itself, so they rely on the first test holding. The clock source and the file search
 * paths are shared by the process, and whoever changes them here puts them back.
 */
#include "app/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/io/FileReader.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace {

using Strings = std::vector<std::string>;

// The key starts over after its last byte: 0x10 gives 0x11, 0x12 and 0x14, then 0x11 and 0x12
// again. A second pass restores the bytes, and a key of length 0 leaves them as they are.
TEST(Utils, XorCryptRepeatsTheKeyAndUndoesItself) {
  const uint8_t key[] = {0x01, 0x02, 0x04};
  std::vector<uint8_t> bytes = {0x10, 0x10, 0x10, 0x10, 0x10};
  XorCrypt(key, sizeof key, bytes.data(), bytes.size());
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x11, 0x12, 0x14, 0x11, 0x12}));
  XorCrypt(key, sizeof key, bytes.data(), bytes.size());
  EXPECT_EQ(bytes, std::vector<uint8_t>(5, 0x10));
  XorCrypt(key, 0, bytes.data(), bytes.size());
  EXPECT_EQ(bytes, std::vector<uint8_t>(5, 0x10));
}

// A separator at the end adds no empty token, so "a,b," gives two, yet "," alone gives one empty
// token. A text that begins with a line break gives none at all, while a later line break stays in
// its token.
TEST(Utils, FuncSplitReadsLikeALineReader) {
  const struct {
    std::string text;
    Strings tokens;
  } cases[] = {
      {"a,,b", {"a", "", "b"}},
      {"a,b,", {"a", "b"}},
      {",a", {"", "a"}},
      {"\na,b", {}},
      {"\ra", {}},
      {"", {}},
      {"a\n,b\r", {"a\n", "b\r"}},
      {",", {""}},
      {"abc", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Func_Split(c.text, ','), c.tokens) << c.text;
}

// A token without a leading number becomes 0 and keeps its place. Leading spaces and trailing
// letters are skipped, and a number too large for an int stops at 2147483647.
TEST(Utils, SplitNumbersReadEachTokenLikeTheCFunctions) {
  EXPECT_EQ(Func_Split_Int("3,x,7", ','), (std::vector<int>{3, 0, 7}));
  EXPECT_EQ(Func_Split_Int(" 12ab,-4,99999999999", ','), (std::vector<int>{12, -4, 2147483647}));
  EXPECT_EQ(Fun_Split_Float("1.5,a,-2e1, 0.25x", ','), (std::vector<float>{1.5f, 0, -20, 0.25f}));
  EXPECT_TRUE(Fun_Split_Float("\n1", ',').empty());
}

// An empty search text must change nothing, although std::string::find would report a match for it
// at position 0.
TEST(Utils, ReplaceStringReplacesOnlyTheFirstOccurrence) {
  const struct {
    std::string text, from, to, result;
  } cases[] = {
      {"%1 and %1", "%1", "5", "5 and %1"},
      {"nothing", "%1", "5", "nothing"},
      {"abc", "", "x", "abc"},
      {"%2%2", "%2", "", "%2"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceString(text, c.from, c.to);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

// 125999 ms is 125 whole seconds, so 2 minutes and 5 seconds; the last 999 ms are dropped. Minutes
// do not roll over into hours.
TEST(Utils, ConvertMSToMinSecDividesWholeUnits) {
  const struct {
    int ms, minutes, seconds;
  } cases[] = {{125999, 2, 5}, {0, 0, 0}, {59999, 0, 59}, {3600000, 60, 0}};
  for (const auto& c : cases) {
    // Starting at -1 shows up an output that was never written, which 0 would hide.
    int minutes = -1;
    int seconds = -1;
    ConvertMSToMinSec(c.ms, minutes, seconds);
    EXPECT_EQ(minutes, c.minutes) << c.ms;
    EXPECT_EQ(seconds, c.seconds) << c.ms;
  }
}

TEST(Utils, ClockFunctionsReadTheEngineClockInSeconds) {
  engine::Clock::setSource([] { return 1700000123.75; });
  EXPECT_DOUBLE_EQ(GetCurrentTimeMS(), 1700000123.75);
  EXPECT_EQ(GetCurrentTimeS(), 1700000123);
  // Converting a double this large straight to int is undefined in C++, so the result has to be
  // capped first.
  engine::Clock::setSource([] { return 1e300; });
  EXPECT_EQ(GetCurrentTimeS(), 2147483647);
  engine::Clock::setSource(nullptr);
}

// A file of the given bytes under a folder that the file reader searches.
class EncFile {
 public:
  std::string Read(const std::string& bytes) {
    folder_.write("Config/file.xml", bytes);
    engine::FileReader::shared().setSearchPaths({folder_.path()});
    std::string text = GetEncFileData("Config/file.xml");
    // Cleared before the folder goes away with this object, so that no later read searches it.
    engine::FileReader::shared().setSearchPaths({});
    return text;
  }

 private:
  engine::testing::TestFolder folder_;
};

// Builds the input that GetEncFileData has to undo: the marker in plain bytes, then the text
// scrambled with the config key. The marker is copied by length, so a zero byte would not cut it
// short.
std::string Scrambled(std::string text) {
  XorCrypt(build::kConfigKey.data(), build::kConfigKey.size(),
           reinterpret_cast<uint8_t*>(text.data()), text.size());
  return std::string(kEncFileMarker, kEncFileMarkerLength) + text;
}

// The marker alone means an empty text, but its first nine bytes are not enough and come back as
// plain text. Plain or scrambled, the text ends at its first zero byte.
TEST(Utils, GetEncFileDataReadsPlainAndScrambledFiles) {
  const std::string marker(kEncFileMarker, kEncFileMarkerLength);
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"<a/>", "<a/>"},
      {Scrambled("<root><x id=\"1\"/></root>"), "<root><x id=\"1\"/></root>"},
      {marker, ""},
      {marker.substr(0, 9), marker.substr(0, 9)},
      {Scrambled(std::string("ab\0cd", 5)), "ab"},
      {std::string("plain\0tail", 10), "plain"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EncFile file;
    EXPECT_EQ(file.Read(c.bytes), c.text);
  }
  // A missing file reads the same as an empty one.
  EXPECT_EQ(GetEncFileData("Config/no-such-file.xml"), "");
}

class PauseNodeTest : public engine::testing::EngineTest {};

// Walks down from the node and stops at the first one in the other state. A tree with mixed states
// fails for both values of `paused`.
bool AllPaused(engine::Node* node, bool paused) {
  if (node->isPaused() != paused) return false;
  const auto& children = node->children();
  return std::all_of(children.begin(), children.end(),
                     [paused](const auto& child) { return AllPaused(child.get(), paused); });
}

TEST_F(PauseNodeTest, PausesTheTreeExceptTheWindowAndResumesAll) {
  auto battle = engine::Node::create();
  auto unit = engine::Node::create();
  auto window = engine::Node::create();
  auto button = engine::Node::create();
  battle->addChild(unit);
  window->addChild(button);
  scene_->addChild(battle);
  scene_->addChild(window);

  // Sparing the window spares its button too, even though the scene above them is paused.
  PauseNode(scene_.get(), window.get());
  EXPECT_TRUE(scene_->isPaused());
  EXPECT_TRUE(AllPaused(battle.get(), true));
  EXPECT_TRUE(AllPaused(window.get(), false));

  ResumeNode(scene_.get());
  EXPECT_TRUE(AllPaused(scene_.get(), false));

  // Sparing a child does not spare its parent: the battle and the window pause while the unit and
  // the button run on.
  PauseNode(scene_.get(), std::vector<engine::Node*>{unit.get(), button.get()});
  EXPECT_TRUE(battle->isPaused());
  EXPECT_TRUE(window->isPaused());
  EXPECT_FALSE(unit->isPaused());
  EXPECT_FALSE(button->isPaused());
  ResumeNode(scene_.get());
  EXPECT_TRUE(AllPaused(scene_.get(), false));

  // Nothing is paused when the root is itself the spared node, and a null root is ignored.
  PauseNode(window.get(), window.get());
  PauseNode(nullptr, window.get());
  ResumeNode(nullptr);
  EXPECT_TRUE(AllPaused(scene_.get(), false));
}

}  // namespace
