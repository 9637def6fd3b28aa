// base: logging, one tagged line per call, printf-style, on stderr.
#pragma once

namespace engine {

void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Something the user should know about: a fallback taken, data kept aside, a write refused.
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine
