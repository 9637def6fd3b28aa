// ui: the attribute side of reading a layout file: typed, checked reads that leave the value
// untouched when the attribute is absent, and one failure message naming the file and line.
#pragma once

#include <tinyxml2.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Math.h"

namespace engine::ui {

class LayoutReader {
 public:
  explicit LayoutReader(std::string source) : source_(std::move(source)) {}

  // Logs "source:line: what" for the first failure only (later ones tend to be its echoes) and
  // returns false, so that readers can `return fail(...)`.
  bool fail(const tinyxml2::XMLElement* at, const std::string& what);
  bool ok() const { return ok_; }

  // Refuses an attribute that is neither common to all widgets nor one of `own`: a misspelt
  // attribute would otherwise be ignored without a word.
  bool checkAttributes(const tinyxml2::XMLElement& element, std::initializer_list<const char*> own);

  // False (logged) when present but malformed; the value is kept when absent.
  bool readFloat(const tinyxml2::XMLElement& element, const char* name, float& value);
  bool readFloat(const tinyxml2::XMLElement& element, const char* name,
                 std::optional<float>& value);
  bool readInt(const tinyxml2::XMLElement& element, const char* name, int& value);
  bool readBool(const tinyxml2::XMLElement& element, const char* name, bool& value);
  // "#rrggbb", or "#rrggbbaa" where alpha is allowed.
  bool readColor(const tinyxml2::XMLElement& element, const char* name, Color4B& value,
                 bool withAlpha);
  bool readString(const tinyxml2::XMLElement& element, const char* name, std::string& value);
  // As readString, but absent or empty fails.
  bool requireString(const tinyxml2::XMLElement& element, const char* name, std::string& value);
  // One of the given words, each standing for a value of T.
  template <typename T>
  bool readChoice(const tinyxml2::XMLElement& element, const char* name,
                  std::initializer_list<std::pair<const char*, T>> choices, T& value) {
    const char* text = element.Attribute(name);
    if (!text) return true;
    for (const auto& [word, choice] : choices) {
      if (std::string(word) == text) {
        value = choice;
        return true;
      }
    }
    return fail(&element,
                std::string("attribute '") + name + "' has an unknown value '" + text + "'");
  }

 private:
  std::string source_;
  bool ok_ = true;
};

}  // namespace engine::ui
