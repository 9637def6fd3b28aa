// ui: LayoutLoader, which builds widget trees from layout files (our XML format, described in
// docs/formats.md under "Layouts").
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class LayoutLoader {
 public:
  // Deeper trees are refused rather than risking the stack.
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxFileBytes = 4 << 20;

  // Reads the file through FileReader::shared() and builds its tree, relative placement
  // applied at the sizes the file gives. Null (the reason logged with the line) for a missing
  // file, malformed XML, an unknown element or attribute, a bad or missing required value, or
  // nesting deeper than kMaxDepth. A missing image is no failure: that widget shows nothing.
  static RefPtr<Widget> load(const std::string& file);
  // The same from text in memory; `source` names it in the log.
  static RefPtr<Widget> loadFromString(const std::string& xml, const std::string& source);
};

}  // namespace engine
