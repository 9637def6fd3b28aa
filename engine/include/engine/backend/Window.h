// backend: Window, the desktop window with its SDL renderer (accelerated where possible, the
// software one otherwise).
#pragma once

#include <memory>
#include <string>

#include "engine/backend/Canvas.h"

namespace engine {

class Window {
 public:
  // Null (with the reason logged) when there is no display or SDL cannot make a renderer.
  static std::unique_ptr<Window> open(const std::string& title, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Canvas& canvas() { return *canvas_; }

 private:
  struct Handle;
  Window() = default;
  // Declared first so that the canvas (and its renderer) goes before the window.
  std::unique_ptr<Handle> handle_;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace engine
