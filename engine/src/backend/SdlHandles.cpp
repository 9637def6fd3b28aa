/*
 * Logs SDL's last error; call it before another SDL call replaces that.
 */
#include "backend/SdlHandles.h"

#include "engine/base/Log.h"

namespace engine {

void logSdlError(const char* what) {
  logWarning("sdl", "%s failed: %s", what, SDL_GetError());
}

}  // namespace engine
