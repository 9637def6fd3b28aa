/*
 * Loads configuration XML in steps: existence, text, parsing, root element. A failing step ends
 * the load through Fail, and success clears the kept reason. That reason is one string for the
 * whole process, so each load replaces the result of the one before.
 */
#include "app/ConfigXml.h"

#include "app/Utils.h"
#include "engine/base/Log.h"
#include "engine/io/FileReader.h"

namespace {

constexpr const char* kLogTag = "Varnok";

std::string& LastError() {
  static std::string s_error;
  return s_error;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool Fail(std::string reason, bool required) {
  LastError() = std::move(reason);
  if (required) {
    engine::logError(kLogTag, "%s", LastError().c_str());
  } else {
    engine::logWarning(kLogTag, "%s", LastError().c_str());
  }
  return false;
}

}  // namespace

bool LoadConfigXml(const std::string& path, tinyxml2::XMLDocument& document, bool required) {
  if (!engine::FileReader::shared().exists(path)) return Fail(path + ": no such file", required);
  const std::string text = GetEncFileData(path);
  if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
    return Fail(path + ":" + std::to_string(document.ErrorLineNum()) + ": " + document.ErrorStr(),
                required);
  }
  if (document.RootElement() == nullptr) return Fail(path + ": no root element", required);
  LastError().clear();
  return true;
}

// The reference is to the shared string, so a caller must copy the text to keep it past the next
// load.
const std::string& GetConfigError() {
  return LastError();
}
