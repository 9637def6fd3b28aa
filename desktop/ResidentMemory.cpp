/*
 * Scans the kernel's status text for two figures, then adds the allocator's count; if either
 * figure is missing or unparsable, there is no result at all.
 */
#include "ResidentMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace varnok {

std::optional<ResidentMemory> readResidentMemory() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return std::nullopt;
  ResidentMemory memory;
  bool now = false;
  bool peak = false;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    // %ld skips the blanks that pad the number.
    if (std::strncmp(line, "VmRSS:", 6) == 0) now = std::sscanf(line + 6, "%ld", &memory.kib) == 1;
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      peak = std::sscanf(line + 6, "%ld", &memory.peakKib) == 1;
    }
  }
  std::fclose(status);
  if (!now || !peak) return std::nullopt;
  // Bytes to whole KiB, rounded down: 2047 gives 1.
  memory.heapKib = static_cast<long>(mallinfo2().uordblks / 1024);
  return memory;
}

}  // namespace varnok
