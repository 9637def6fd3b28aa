/*
 * Reads typed attributes from XML elements for the layout loader. An optional attribute that is
 * absent counts as success and leaves the caller's default in place. A malformed value goes
 * through fail(), which logs the source and line and returns false, so the calls can be chained
 * and stop at the first error.
 */
#include "ui/LayoutReader.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "base/ParseNumber.h"
#include "engine/base/Log.h"

namespace engine::ui {
namespace {

// Keep in step with readCommon() in the loader: a name missing here is refused as unknown before
// it can be read.
constexpr const char* kCommonAttributes[] = {
    "name",    "tag",          "x",
    "y",       "xPercent",     "yPercent",
    "anchorX", "anchorY",      "width",
    "height",  "widthPercent", "heightPercent",
    "left",    "right",        "top",
    "bottom",  "scale",        "scaleX",
    "scaleY",  "rotation",     "visible",
    "opacity", "color",        "zOrder",
    "enabled", "touchEnabled", "swallowTouches",
};

// two must hold two characters, and both must be hex digits: for 1g the parse stops after the 1,
// end falls short and the result is empty.
std::optional<uint8_t> parseHexByte(std::string_view two) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
  if (error != std::errc() || end != two.data() + 2) return std::nullopt;
  return static_cast<uint8_t>(value);
}

}  // namespace

bool LayoutReader::fail(const tinyxml2::XMLElement* at, const std::string& what) {
  // ok_ stays false after the first failure, so errors that callers add on the way out are not
  // logged.
  if (ok_) {
    logError("ui", "%s:%d: %s", source_.c_str(), at ? at->GetLineNum() : 0, what.c_str());
  }
  ok_ = false;
  return false;
}

bool LayoutReader::checkAttributes(const tinyxml2::XMLElement& element,
                                   std::initializer_list<const char*> own) {
  for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
    bool known = false;
    for (const char* name : kCommonAttributes) known = known || std::strcmp(name, a->Name()) == 0;
    for (const char* name : own) known = known || std::strcmp(name, a->Name()) == 0;
    if (!known) {
      return fail(&element,
                  std::string("unknown attribute '") + a->Name() + "' on <" + element.Name() + ">");
    }
  }
  return true;
}

bool LayoutReader::readFloat(const tinyxml2::XMLElement& element, const char* name, float& value) {
  std::optional<float> read;
  // The type of read picks the overload below, so this does not call itself.
  if (!readFloat(element, name, read)) return false;
  if (read) value = *read;
  return true;
}

bool LayoutReader::readFloat(const tinyxml2::XMLElement& element, const char* name,
                             std::optional<float>& value) {
  const char* text = element.Attribute(name);
  // value stays as it was, so a caller that starts with an empty optional can tell an absent
  // attribute from a 0.
  if (!text) return true;
  const std::optional<float> number = base::parseNumber<float>(text);
  if (!number) return fail(&element, std::string("attribute '") + name + "' is not a number");
  value = number;
  return true;
}

bool LayoutReader::readInt(const tinyxml2::XMLElement& element, const char* name, int& value) {
  const char* text = element.Attribute(name);
  if (!text) return true;
  const std::optional<int> number = base::parseNumber<int>(text);
  if (!number) return fail(&element, std::string("attribute '") + name + "' is not an integer");
  value = *number;
  return true;
}

bool LayoutReader::readBool(const tinyxml2::XMLElement& element, const char* name, bool& value) {
  return readChoice<bool>(element, name, {{"true", true}, {"false", false}}, value);
}

bool LayoutReader::readColor(const tinyxml2::XMLElement& element, const char* name, Color4B& value,
                             bool withAlpha) {
  const char* text = element.Attribute(name);
  if (!text) return true;
  const std::string_view view(text);
  // A hash with six digits, or eight when alpha is allowed; an odd length also gives each substr
  // below its two characters.
  const bool lengthOk = view.size() == 7 || (withAlpha && view.size() == 9);
  Color4B color;
  // The length test comes first so that an empty string is not indexed.
  bool parsed = lengthOk && view[0] == '#';
  uint8_t* channels[] = {&color.r, &color.g, &color.b, &color.a};
  // For #ff8000, i runs from 0 to 2 and gives 255, 128 and 0. Nine characters take i to 3, the
  // last channel.
  for (size_t i = 0; parsed && 1 + 2 * i < view.size(); ++i) {
    const std::optional<uint8_t> byte = parseHexByte(view.substr(1 + 2 * i, 2));
    parsed = byte.has_value();
    if (byte) *channels[i] = *byte;
  }
  if (!parsed) {
    return fail(&element, std::string("attribute '") + name + "' is not a colour " +
                              (withAlpha ? "#rrggbb or #rrggbbaa" : "#rrggbb"));
  }
  // Written only after the whole text has parsed, so a bad colour leaves value alone.
  value = color;
  return true;
}

bool LayoutReader::readString(const tinyxml2::XMLElement& element, const char* name,
                              std::string& value) {
  // An attribute that is present but empty does replace the default.
  if (const char* text = element.Attribute(name)) value = text;
  return true;
}

bool LayoutReader::requireString(const tinyxml2::XMLElement& element, const char* name,
                                 std::string& value) {
  const char* text = element.Attribute(name);
  // An empty value counts as missing.
  if (!text || !*text) {
    return fail(&element, std::string("<") + element.Name() + "> needs attribute '" + name + "'");
  }
  value = text;
  return true;
}

}  // namespace engine::ui
