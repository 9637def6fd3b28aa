/*
 * Loads one XML document and reads its attributes with checks, logging each failure with the file
 * and, where known, the line. open() must succeed before root() and the attribute reads, which
 * work on elements owned by document_; those pointers last only as long as this object and its
 * parsed document. The reads write their output only on success, and their failures go through
 * fail().
 */
#include "armature/XmlInput.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"

namespace engine::armature {

bool XmlInput::open(const std::string& file) {
  // Stored before anything can fail, because the messages print it.
  file_ = file;
  const std::optional<std::string> text = FileReader::shared().readText(file);
  if (!text) return fail(nullptr, "cannot read the file");
  // A file of exactly 4194304 bytes still passes.
  if (text->size() > kMaxFileBytes) return fail(nullptr, "the file is too big");
  // tinyxml2 caps element nesting itself and reports it as a parse error.
  if (document_.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
    // Logged directly rather than through fail(): the line comes from the parser, as there is no
    // element to take it from.
    logError("armature", "%s:%d: malformed XML: %s", file_.c_str(), document_.ErrorLineNum(),
             document_.ErrorStr());
    return false;
  }
  return true;
}

const tinyxml2::XMLElement* XmlInput::root(const char* name) {
  const tinyxml2::XMLElement* element = document_.RootElement();
  if (!element || std::string(element->Name()) != name) {
    fail(element, std::string("the root element must be <") + name + ">");
    return nullptr;
  }
  return element;
}

bool XmlInput::optionalFloat(const tinyxml2::XMLElement& element, const char* attribute,
                             float& value) const {
  if (!element.Attribute(attribute)) return true;
  float read = 0;
  // Infinity and NaN are refused even if they parse. Callers rely on this, since NaN would pass a
  // range test such as "below 0 or above 1".
  if (element.QueryFloatAttribute(attribute, &read) != tinyxml2::XML_SUCCESS ||
      !std::isfinite(read)) {
    return fail(&element, std::string("'") + attribute + "' is not a number");
  }
  value = read;
  return true;
}

bool XmlInput::optionalInt(const tinyxml2::XMLElement& element, const char* attribute,
                           int& value) const {
  if (!element.Attribute(attribute)) return true;
  int read = 0;
  if (element.QueryIntAttribute(attribute, &read) != tinyxml2::XML_SUCCESS) {
    return fail(&element, std::string("'") + attribute + "' is not an integer");
  }
  value = read;
  return true;
}

bool XmlInput::requiredFloat(const tinyxml2::XMLElement& element, const char* attribute,
                             float& value) const {
  if (!element.Attribute(attribute)) {
    return fail(&element, std::string("'") + attribute + "' is missing");
  }
  // The attribute is present by now, so the silent return for an absent one cannot happen.
  return optionalFloat(element, attribute, value);
}

bool XmlInput::requiredInt(const tinyxml2::XMLElement& element, const char* attribute,
                           int& value) const {
  if (!element.Attribute(attribute)) {
    return fail(&element, std::string("'") + attribute + "' is missing");
  }
  return optionalInt(element, attribute, value);
}

bool XmlInput::name(const tinyxml2::XMLElement& element, const char* attribute, std::string& value,
                    bool required) const {
  const char* text = element.Attribute(attribute);
  // An empty attribute counts as absent; when optional, value stays as the caller set it.
  if (!text || !*text) {
    if (!required) return true;
    return fail(&element, std::string("'") + attribute + "' is missing");
  }
  const std::string read(text);
  if (read.size() > kMaxNameLength) {
    return fail(&element, std::string("'") + attribute + "' is too long");
  }
  value = read;
  return true;
}

bool XmlInput::fail(const tinyxml2::XMLElement* at, const std::string& what) const {
  if (at) {
    logError("armature", "%s:%d: %s", file_.c_str(), at->GetLineNum(), what.c_str());
  } else {
    logError("armature", "%s: %s", file_.c_str(), what.c_str());
  }
  return false;
}

}  // namespace engine::armature
