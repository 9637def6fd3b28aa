// armature: the XML side of reading skeleton files: the document, checked attribute reads, and
// failure messages that name the file and line.
#pragma once

#include <tinyxml2.h>

#include <cstddef>
#include <string>

namespace engine::armature {

class XmlInput {
 public:
  static constexpr size_t kMaxFileBytes = 4 << 20;
  static constexpr size_t kMaxNameLength = 256;

  // Reads and parses the file through FileReader::shared(); false (logged) when it is missing,
  // too big or not well-formed XML.
  [[nodiscard]] bool open(const std::string& file);
  // The root element when its name is `name`; null (logged) otherwise.
  const tinyxml2::XMLElement* root(const char* name);

  // Optional attributes: `value` keeps its default when the attribute is absent. False (logged)
  // when present but not a finite number, or not an integer.
  [[nodiscard]] bool optionalFloat(const tinyxml2::XMLElement& element, const char* attribute,
                                   float& value) const;
  [[nodiscard]] bool optionalInt(const tinyxml2::XMLElement& element, const char* attribute,
                                 int& value) const;
  [[nodiscard]] bool requiredFloat(const tinyxml2::XMLElement& element, const char* attribute,
                                   float& value) const;
  [[nodiscard]] bool requiredInt(const tinyxml2::XMLElement& element, const char* attribute,
                                 int& value) const;
  // A string attribute of at most kMaxNameLength bytes; `required` refuses an absent or empty one.
  [[nodiscard]] bool name(const tinyxml2::XMLElement& element, const char* attribute,
                          std::string& value, bool required) const;

  // Logs "file:line: what" and returns false, so that readers can `return fail(...)`.
  bool fail(const tinyxml2::XMLElement* at, const std::string& what) const;

 private:
  std::string file_;
  tinyxml2::XMLDocument document_;
};

}  // namespace engine::armature
