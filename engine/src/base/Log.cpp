#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void logDebug(const char* tag, const char* format, ...) {
  std::fprintf(stderr, "D/%s: ", tag);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

}  // namespace engine
