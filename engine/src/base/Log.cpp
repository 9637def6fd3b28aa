#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

std::atomic<bool> verboseOn{false};

// One line in one write, so lines of two threads do not interleave.
void writeLine(char level, const char* tag, const char* format, va_list args) {
  char text[1024];
  const int head = std::snprintf(text, sizeof text, "%c/%s: ", level, tag);
  if (head < 0) return;
  size_t used =
      static_cast<size_t>(head) < sizeof text ? static_cast<size_t>(head) : sizeof text - 1;
  // The callers va_start `args`; the analyzer loses track of a va_list handed on.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  const int body = std::vsnprintf(text + used, sizeof text - used, format, args);
  if (body > 0) used += static_cast<size_t>(body);
  if (used > sizeof text - 2) used = sizeof text - 2;  // a cut line still ends
  text[used] = '\n';
  std::fwrite(text, 1, used + 1, stderr);
}

}  // namespace

void logError(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine('E', tag, format, args);
  va_end(args);
}

void logWarning(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine('W', tag, format, args);
  va_end(args);
}

void logDebug(const char* tag, const char* format, ...) {
  if (!verboseOn.load(std::memory_order_relaxed)) return;
  va_list args;
  va_start(args, format);
  writeLine('D', tag, format, args);
  va_end(args);
}

void setVerboseLogging(bool verbose) {
  verboseOn.store(verbose, std::memory_order_relaxed);
}

bool verboseLogging() {
  return verboseOn.load(std::memory_order_relaxed);
}

}  // namespace engine
