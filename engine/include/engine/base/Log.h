// base: logging, one tagged line per call, printf-style, on stderr. Errors and warnings always
// reach it; debug lines only once verbose logging is switched on.
#pragma once

namespace engine {

// Something failed: a file that cannot be read or parsed, a call that did not happen.
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Something the user should know about: a fallback taken, data kept aside, a write refused.
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Off at process start. Main thread only: other threads may log, but not switch.
void setVerboseLogging(bool verbose);
bool verboseLogging();

}  // namespace engine
