// scene: the drawing interface that the node walk draws into. Backends implement it; the null
// renderer draws nothing, for simulations and tests of the walk itself.
#pragma once

namespace engine {

class Renderer {
 public:
  Renderer() = default;
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brackets the drawing of one frame.
  virtual void beginFrame() {}
  virtual void endFrame() {}
};

class NullRenderer : public Renderer {};

}  // namespace engine
