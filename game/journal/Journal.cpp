/*
 * Turns a journal into lines of space-separated words and back. The writers each return a piece of
 * text, so a run can append them as it goes. The reader takes header lines until "start" and body
 * lines after it, and gives up at the first line that does not fit, returning an error and no
 * journal. Hex pairs with Unhex and Digest16 with Number in base 16, so both sides must change
 * together.
 */
#include "journal/Journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view s_magic = "varnok-journal";
constexpr std::string_view s_hexDigits = "0123456789abcdef";

// Two digits a byte, high half first: "A b" becomes "412062". A space or newline inside a key or
// value would otherwise split the word or the line. An empty string is written as "-", which no
// pair of digits can spell.
std::string Hex(std::string_view bytes) {
  if (bytes.empty()) return "-";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // A char may be signed; without the cast a byte from 0x80 up could give a negative index.
    const auto byte = static_cast<uint8_t>(c);
    out += s_hexDigits[byte >> 4];
    out += s_hexDigits[byte & 15];
  }
  return out;
}

// Takes lowercase digits in pairs. An odd length or any other character gives none, which is not
// the same as the empty string that "-" gives.
std::optional<std::string> Unhex(std::string_view text) {
  if (text == "-") return std::string();
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    const size_t high = s_hexDigits.find(text[i]);
    const size_t low = s_hexDigits.find(text[i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
    out += static_cast<char>((high << 4) | low);
  }
  return out;
}

std::string Digest16(uint64_t value) {
  // Sixteen digits and the closing zero. The fixed width lets the parser refuse a digest that lost
  // digits: 255 is written 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  // The <= gives an empty line one empty word, so the parsers may read words[0] unchecked. A stray
  // space also makes an empty word and so spoils the count: "end 7 " has three words and is
  // refused.
  while (at <= line.size()) {
    const size_t space = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  return words;
}

template <typename T>
std::optional<T> Number(std::string_view text, int base = 10) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // The whole word must be the number: "12x" stops before the end, and a value too large for T
  // sets error, as does a minus sign when T is unsigned.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<float> Real(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// One line of the part after "start": its frame; none when it is not a well-formed one.
std::optional<uint64_t> ParseBodyLine(const std::vector<std::string_view>& words,
                                      sJournal& journal) {
  const std::string_view tag = words[0];
  if (tag == "t" && words.size() == 6 && words[2].size() == 1 &&
      std::string_view("bmec").find(words[2][0]) != std::string_view::npos) {
    const auto frame = Number<uint64_t>(words[1]);
    const auto id = Number<int>(words[3]);
    const auto x = Real(words[4]);
    const auto y = Real(words[5]);
    if (!frame || !id || !x || !y) return std::nullopt;
    journal.inputs.push_back({'t', *frame, words[2][0], *id, *x, *y});
    return frame;
  }
  if (tag == "k" && words.size() == 4 && (words[2] == "p" || words[2] == "r")) {
    const auto frame = Number<uint64_t>(words[1]);
    const auto code = Number<int>(words[3]);
    if (!frame || !code) return std::nullopt;
    journal.inputs.push_back({'k', *frame, words[2][0], *code, 0, 0});
    return frame;
  }
  if (tag == "d" && words.size() == 3 && words[2].size() == 16) {
    const auto frame = Number<uint64_t>(words[1]);
    const auto value = Number<uint64_t>(words[2], 16);
    if (!frame || !value) return std::nullopt;
    journal.digests.push_back({*frame, *value});
    return frame;
  }
  if (tag == "s" && words.size() == 2) {
    const auto frame = Number<uint64_t>(words[1]);
    if (frame) journal.storeWrites.push_back(*frame);
    return frame;
  }
  if (tag == "end" && words.size() == 2) {
    // Once end is set, ParseJournal refuses any further line. A bad number leaves it unset and is
    // returned as none.
    journal.end = Number<uint64_t>(words[1]);
    return journal.end;
  }
  return std::nullopt;
}

// One header line; false when it is not a well-formed one.
bool ParseHeaderLine(const std::vector<std::string_view>& words, sJournal& journal) {
  const std::string_view tag = words[0];
  if (tag == "seed" && words.size() == 2) {
    const auto seed = Number<uint32_t>(words[1]);
    if (seed) journal.seed = *seed;
    return seed.has_value();
  }
  if (tag == "data" && words.size() == 2 && words[1].size() == 16) {
    const auto digest = Number<uint64_t>(words[1], 16);
    if (digest) journal.dataDigest = *digest;
    return digest.has_value();
  }
  if (tag == "save" && words.size() == 4 && words[2].size() == 1 &&
      std::string_view("ifsbn").find(words[2][0]) != std::string_view::npos) {
    auto key = Unhex(words[1]);
    auto value = Unhex(words[3]);
    if (!key || !value) return false;
    journal.save.push_back({std::move(*key), words[2][0], std::move(*value)});
    return true;
  }
  if (tag == "stage" && words.size() == 2) {
    journal.stage = Number<int>(words[1]);
    return journal.stage.has_value();
  }
  if (tag == "place" && words.size() == 3) {
    const auto unit = Number<int>(words[1]);
    const auto position = Number<int>(words[2]);
    if (!unit || !position) return false;
    journal.placements.push_back({*unit, *position});
    return true;
  }
  return false;
}

// What is wrong with the first line, if anything.
std::optional<std::string> FirstLineFault(const std::vector<std::string_view>& words) {
  if (words.size() != 2 || words[0] != s_magic) return "not a journal";
  // Number gives none for a word that is not a number, and none never equals the version, so "x"
  // is refused here just as 1 is.
  if (Number<int>(words[1]) != sJournal::s_nVersion) {
    return "journal version " + std::string(words[1]) + " is not " +
           std::to_string(sJournal::s_nVersion);
  }
  return std::nullopt;
}

uint64_t LastFrameOfBody(const sJournal& journal) {
  uint64_t last = journal.end.value_or(0);
  // Each list is in frame order, so its back is its largest frame. With inputs up to 40, digests
  // up to 60 and no end mark, the result is 60.
  if (!journal.inputs.empty()) last = std::max(last, journal.inputs.back().frame);
  if (!journal.digests.empty()) last = std::max(last, journal.digests.back().frame);
  if (!journal.storeWrites.empty()) last = std::max(last, journal.storeWrites.back());
  return last;
}

}  // namespace

uint64_t sJournal::LastFrame() const {
  return LastFrameOfBody(*this);
}

std::string FormatJournalHeader(const sJournal& journal) {
  std::string text = std::string(s_magic) + " " + std::to_string(sJournal::s_nVersion) + "\n";
  text += "seed " + std::to_string(journal.seed) + "\n";
  text += "data " + Digest16(journal.dataDigest) + "\n";
  for (const engine::SettingsEntry& entry : journal.save) {
    text += "save " + Hex(entry.key) + " " + entry.type + " " + Hex(entry.value) + "\n";
  }
  if (journal.stage) text += "stage " + std::to_string(*journal.stage) + "\n";
  for (const sJournalPlacement& place : journal.placements) {
    text += "place " + std::to_string(place.unit) + " " + std::to_string(place.position) + "\n";
  }
  // "start" switches ParseJournal from header lines to body lines, so it comes last, also when
  // there is no stage or placement.
  return text + "start\n";
}

std::string FormatJournalInput(const sJournalInput& input) {
  // The longest touch line takes 69 characters: 20 for the frame, 11 for the id, 15 for each
  // coordinate and 8 for letters, spaces and the newline.
  char line[96];
  if (input.kind == 'k') {
    std::snprintf(line, sizeof line, "k %llu %c %d\n", static_cast<unsigned long long>(input.frame),
                  input.phase, input.id);
  } else {
    // Nine significant digits read back as the same float.
    std::snprintf(line, sizeof line, "t %llu %c %d %.9g %.9g\n",
                  static_cast<unsigned long long>(input.frame), input.phase, input.id,
                  static_cast<double>(input.x), static_cast<double>(input.y));
  }
  return line;
}

std::string FormatJournalDigest(const sJournalDigest& digest) {
  return "d " + std::to_string(digest.frame) + " " + Digest16(digest.value) + "\n";
}

std::string FormatJournalStoreWrite(uint64_t frame) {
  return "s " + std::to_string(frame) + "\n";
}

std::string FormatJournalEnd(uint64_t frame) {
  return "end " + std::to_string(frame) + "\n";
}

sJournalRead ParseJournal(std::string_view text) {
  sJournal journal;
  bool started = false;
  uint64_t lastFrame = 0;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    ++number;
    const size_t newline = text.find('\n', at);
    const std::string where = "line " + std::to_string(number);
    // A line without its newline is refused even when it reads well, since its last number may be
    // cut: "end 12" could be the start of "end 120".
    if (newline == std::string_view::npos) return {std::nullopt, "cut short at " + where};
    const std::vector<std::string_view> words = Words(text.substr(at, newline - at));
    at = newline + 1;
    if (number == 1) {
      if (std::optional<std::string> fault = FirstLineFault(words)) {
        return {std::nullopt, std::move(*fault)};
      }
      continue;
    }
    if (journal.end) return {std::nullopt, "damaged: " + where + " follows the end mark"};
    if (!started) {
      started = words.size() == 1 && words[0] == "start";
      if (!started && !ParseHeaderLine(words, journal)) {
        return {std::nullopt, "damaged header at " + where};
      }
      continue;
    }
    const std::optional<uint64_t> frame = ParseBodyLine(words, journal);
    if (!frame) return {std::nullopt, "damaged at " + where};
    // Equal frames pass, as one frame can hold several inputs, a store write and a digest.
    // Refusing a step back is what keeps the lists sorted for LastFrameOfBody.
    if (*frame < lastFrame) return {std::nullopt, "frames out of order at " + where};
    lastFrame = *frame;
  }
  if (number == 0) return {std::nullopt, "empty"};
  if (!started) return {std::nullopt, "cut short in its header"};
  return {std::move(journal), {}};
}

sJournalRead ParseUnfinishedJournal(std::string_view text) {
  // Keeps the text up to and including its last newline; without any newline nothing is kept and
  // ParseJournal answers "empty". An end mark that lacks its newline is dropped too, so that run
  // still counts as unfinished.
  const size_t lastNewline = text.rfind('\n');
  sJournalRead read =
      ParseJournal(text.substr(0, lastNewline == std::string_view::npos ? 0 : lastNewline + 1));
  if (read.journal && read.journal->end) return {std::nullopt, "its run ended"};
  return read;
}
