// backend: Canvas, a picture SDL draws the frames into: a window's, or an offscreen surface that
// needs no display or video driver. Its renderer maps the design area over all its pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Image.h"

namespace engine {

class Renderer;

class Canvas {
 public:
  // A software renderer on a surface of that many pixels; null when a side is not positive or
  // SDL cannot make it.
  static std::unique_ptr<Canvas> createOffscreen(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Lives as long as the canvas; install it with Core::setRenderer.
  Renderer& renderer();
  Size outputSize() const;
  // Whether the renderer is the software one.
  bool isSoftware() const;

  // The frame drawn last, until present() (a window's picture is undefined after it).
  std::optional<Image> readPixels() const;
  bool saveScreenshot(const std::string& pngPath) const;
  // Shows the frame in the window; nothing for an offscreen canvas.
  void present();

 private:
  friend class Window;
  struct State;
  explicit Canvas(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
