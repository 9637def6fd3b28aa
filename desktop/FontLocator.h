// desktop: finds a TrueType font on this machine for the demo's labels.
#pragma once

#include <string>

namespace varnok {

// The file fontconfig picks for `pattern` (through `fc-match`), else a DejaVu font from its
// Debian path; empty when neither exists.
std::string locateFont(const std::string& pattern);

}  // namespace varnok
