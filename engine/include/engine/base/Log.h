// base: the one logging call, a debug line with a tag, printf-style.
#pragma once

namespace engine {

void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine
