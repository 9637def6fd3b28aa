#include "audio/AlsaMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

#include "audio/MixerDevice.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// SDL loads the same shared library, so the handler set here also serves its calls.
void toDebugLog(const char* file, int line, const char* function, int error, const char* format,
                ...) {
  if (!verboseLogging()) return;
  char text[512];
  va_list args;
  va_start(args, format);
  // A false report of the analyzer, which loses the va_start above.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  logDebug(MixerDevice::kLogTag, "ALSA %s:%d (%s): %s%s%s", file, line, function, text,
           error != 0 ? ": " : "", error != 0 ? snd_strerror(error) : "");
}

}  // namespace

void routeAlsaMessagesToLog() {
  snd_lib_error_set_handler(&toDebugLog);
}

}  // namespace engine
