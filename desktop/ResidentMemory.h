// desktop: the process's resident memory as the kernel counts it, for the built-in player's
// report between battles.
#pragma once

#include <optional>

namespace varnok {

struct ResidentMemory {
  long kib = 0;      // resident now
  long peakKib = 0;  // the most resident so far
  long heapKib = 0;  // taken from the C library's allocator and not yet freed
};

// From /proc/self/status and the allocator's count; none where they cannot be read.
std::optional<ResidentMemory> readResidentMemory();

}  // namespace varnok
