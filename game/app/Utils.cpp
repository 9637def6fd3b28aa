/*
 * Turns scrambled or plain files into text and text into lists of strings, ints or floats, with
 * small helpers for time and node trees. GetEncFileData unscrambles in place through XorCrypt.
 * Both numeric splitters take their tokens from Func_Split, so its rules on empty tokens and line
 * ends hold for them too. The PauseNode overloads share one recursive walk and differ only in
 * their skip test.
 */
#include "app/Utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/io/FileReader.h"
#include "engine/scene/Node.h"

const char* const kEncFileMarker = "!T@H#E$n%c";

void XorCrypt(const uint8_t* key, size_t keyLength, uint8_t* buffer, size_t length) {
  if (key == nullptr || buffer == nullptr || keyLength == 0) return;
  for (size_t i = 0; i < length; ++i) buffer[i] ^= key[i % keyLength];
}

std::string GetEncFileData(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes = engine::FileReader::shared().readBytes(path);
  if (!bytes) return {};
  std::vector<uint8_t>& data = *bytes;
  size_t start = 0;
  if (data.size() >= kEncFileMarkerLength &&
      std::memcmp(data.data(), kEncFileMarker, kEncFileMarkerLength) == 0) {
    // The key starts at its first byte right after the marker, which stays out of the returned
    // text; an unmarked file is read from byte 0 as it stands.
    start = kEncFileMarkerLength;
    XorCrypt(build::kConfigKey.data(), build::kConfigKey.size(), data.data() + start,
             data.size() - start);
  }
  const auto begin = data.begin() + static_cast<std::ptrdiff_t>(start);
  return std::string(begin, std::find(begin, data.end(), uint8_t{0}));
}

std::vector<std::string> Func_Split(const std::string& text, char delimiter) {
  std::vector<std::string> tokens;
  if (text.empty() || text[0] == '\r' || text[0] == '\n') return tokens;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(delimiter, start);
    if (end == std::string::npos) {
      tokens.push_back(text.substr(start));
      break;
    }
    tokens.push_back(text.substr(start, end - start));
    // A delimiter at the very end puts start at text.size() and ends the loop: "a,b," reaches 4 of
    // 4 and adds no empty last token.
    start = end + 1;
  }
  return tokens;
}

std::vector<int> Func_Split_Int(const std::string& text, char delimiter) {
  std::vector<int> values;
  for (const std::string& token : Func_Split(text, delimiter)) {
    // strtol instead of atoi: atoi's result is undefined past the range of int.
    const long value = std::strtol(token.c_str(), nullptr, 10);
    // A token without digits still adds its 0, so positions hold: "4,,7" gives 4, 0, 7.
    values.push_back(static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX)));
  }
  return values;
}

std::vector<float> Fun_Split_Float(const std::string& text, char delimiter) {
  std::vector<float> values;
  for (const std::string& token : Func_Split(text, delimiter)) {
    values.push_back(static_cast<float>(std::strtod(token.c_str(), nullptr)));
  }
  return values;
}

void ReplaceString(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

double GetCurrentTimeMS() {
  return engine::Clock::now();
}

int GetCurrentTimeS() {
  // The negated test below also catches NaN, which fails every ordered comparison and so gives
  // INT_MIN.
  const double seconds = std::floor(engine::Clock::now());
  // A replaced clock may say anything; converting an out-of-range double is undefined.
  if (!(seconds > INT_MIN)) return INT_MIN;
  if (seconds > INT_MAX) return INT_MAX;
  return static_cast<int>(seconds);
}

void ConvertMSToMinSec(int milliseconds, int& minutes, int& seconds) {
  minutes = milliseconds / 60000;
  // For 125000 ms, 125 % 60 leaves 5 seconds beside the 2 minutes.
  seconds = (milliseconds / 1000) % 60;
}

namespace {

template <typename Skip>
void PauseTree(engine::Node* node, const Skip& skip) {
  // Returning here prunes the branch: children of a skipped node are not visited and keep the
  // state they had.
  if (node == nullptr || skip(node)) return;
  node->pause();
  for (const engine::RefPtr<engine::Node>& child : node->children()) PauseTree(child.get(), skip);
}

}  // namespace

void PauseNode(engine::Node* root, const engine::Node* except) {
  PauseTree(root, [except](const engine::Node* node) { return node == except; });
}

void PauseNode(engine::Node* root, const std::vector<engine::Node*>& except) {
  PauseTree(root, [&except](const engine::Node* node) {
    return std::find(except.begin(), except.end(), node) != except.end();
  });
}

void ResumeNode(engine::Node* root) {
  if (root == nullptr) return;
  // Nothing records what PauseNode paused, so a node paused separately beforehand is resumed too.
  for (const engine::RefPtr<engine::Node>& child : root->children()) ResumeNode(child.get());
  root->resume();
}
