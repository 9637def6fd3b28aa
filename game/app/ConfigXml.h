// app: reading a configuration file (plain or scrambled) into an XML document, with a logged
// reason when that fails, so that a damaged file never stops the game without a word.
#pragma once

#include <tinyxml2.h>

#include <string>

// Reads `path` through GetEncFileData and parses it into `document`, which must be fresh. False
// when the file is missing, is not XML or has no root element; the reason, as "FILE:LINE:
// parser's message" (or "FILE: reason" without a line), is logged (an error when `required`,
// otherwise a warning) and kept for GetConfigError().
bool LoadConfigXml(const std::string& path, tinyxml2::XMLDocument& document, bool required = true);

// The reason the last LoadConfigXml call failed; "" when it succeeded or none was made.
const std::string& GetConfigError();
