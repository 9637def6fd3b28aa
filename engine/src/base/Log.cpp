#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

void logLine(char level, const char* tag, const char* format, va_list args) {
  std::fprintf(stderr, "%c/%s: ", level, tag);
  // The analyzer does not follow a va_list started by the caller.
  std::vfprintf(stderr, format, args);  // NOLINT(clang-analyzer-valist.Uninitialized)
  std::fputc('\n', stderr);
}

}  // namespace

void logDebug(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logLine('D', tag, format, args);
  va_end(args);
}

void logWarning(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  logLine('W', tag, format, args);
  va_end(args);
}

}  // namespace engine
