/*
 * Opens an SDL window and gives it a canvas that draws through a renderer of that window. The
 * handle owns the window together with one count on SDL's video subsystem, so when a later step of
 * opening fails, dropping the half-built object gives both back.
 */
#include "engine/backend/Window.h"

#include "backend/CanvasState.h"
#include "engine/base/Log.h"

namespace engine {

// The video subsystem is counted by SDL: it stays up while any window does.
struct Window::Handle {
  explicit Handle(SdlWindow sdl) : window(std::move(sdl)) {}
  ~Handle() {
    // The window closes while video is still up, since the quit below may give back the last
    // count.
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  SdlWindow window;
};

Window::~Window() = default;

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logSdlError("SDL_InitSubSystem(video)");
    return nullptr;
  }
  SdlWindow sdlWindow(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN));
  if (!sdlWindow) {
    logSdlError("SDL_CreateWindow");
    // No Handle exists yet, so the count taken above is given back by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window);
  window->handle_ = std::make_unique<Handle>(std::move(sdlWindow));
  SDL_Window* raw = window->handle_->window.get();
  SdlRendererHandle renderer(SDL_CreateRenderer(raw, -1, SDL_RENDERER_ACCELERATED));
  if (!renderer) {
    logSdlError("SDL_CreateRenderer(accelerated)");
    // Without an accelerated driver the window still opens, drawn in software.
    renderer.reset(SDL_CreateRenderer(raw, -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer) {
    logSdlError("SDL_CreateRenderer(software)");
    // Returning destroys `window`, and ~Handle closes the SDL window and releases video.
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer.get(), &info);
  logDebug("window", "%dx%d with the %s renderer", width, height, info.name);
  window->canvas_.reset(
      new Canvas(std::make_unique<Canvas::State>(nullptr, std::move(renderer), true)));
  return window;
}

}  // namespace engine
