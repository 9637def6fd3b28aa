// backend: what a Canvas holds: the SDL renderer, the surface of an offscreen one, and the
// engine renderer drawing through them.
#pragma once

#include "backend/SdlHandles.h"
#include "backend/SdlRenderer.h"
#include "engine/backend/Canvas.h"

namespace engine {

struct Canvas::State {
  State(SdlSurface target, SdlRendererHandle sdl, bool windowed)
      : surface(std::move(target)),
        renderer(std::move(sdl)),
        engine(renderer.get(), surface.get()),
        window(windowed) {}

  // Declared in the order of their need: the surface outlives the renderer drawing on it.
  SdlSurface surface;
  SdlRendererHandle renderer;
  SdlRenderer engine;
  bool window;
};

}  // namespace engine
