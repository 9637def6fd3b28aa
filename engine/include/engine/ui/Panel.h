// ui: Panel, a widget that groups others over an optional filled background.
#pragma once

#include <optional>

#include "engine/ui/Widget.h"

namespace engine {

class Panel : public Widget {
 public:
  // No background; touch off, anchor (0, 0).
  static RefPtr<Panel> create();

  // Filled over the box, faded by the panel's displayed opacity; nullopt draws nothing.
  void setBackgroundColor(std::optional<Color4B> color) { background_ = color; }
  std::optional<Color4B> backgroundColor() const { return background_; }

  void draw(Renderer& renderer, const AffineTransform& world) override;

 protected:
  Panel() = default;

  RefPtr<Widget> createBlank() const override { return create(); }
  void copyFrom(const Widget& other) override;

 private:
  std::optional<Color4B> background_;
};

}  // namespace engine
