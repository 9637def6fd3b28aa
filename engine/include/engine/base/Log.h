// base: logging, printf-style lines with a tag on stderr. Errors and warnings always reach it;
// debug lines only once verbose logging is switched on.
#pragma once

namespace engine {

void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Off at process start. Main thread only: other threads may log, but not switch.
void setVerboseLogging(bool verbose);
bool verboseLogging();

}  // namespace engine
