// desktop: the demo's pictures, drawn at run time so that the repository holds no binaries: a
// three-frame walker sheet with its atlas file, and a button.
#pragma once

#include <string>

namespace varnok {

struct DemoArt {
  static constexpr const char* kAtlas = "walker.xml";  // regions walk0, walk1, walk2
  static constexpr const char* kButton = "button.png";
  static constexpr const char* kGem = "gem.png";

  // Writes the files into `folder` (which must exist); false when a file cannot be written.
  static bool write(const std::string& folder);
};

}  // namespace varnok
