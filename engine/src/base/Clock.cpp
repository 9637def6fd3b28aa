/*
 * Tells the time in seconds, from a custom source when one is set and otherwise from the system
 * clock, counted from its epoch.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

Clock::Source& source() {
  static Clock::Source current;
  return current;
}

}  // namespace

double Clock::now() {
  if (const Source& custom = source()) return custom();
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(sinceEpoch).count();
}

// An empty replacement brings the system clock back.
void Clock::setSource(Source replacement) {
  source() = std::move(replacement);
}

}  // namespace engine
