// app: GameUILayer, the battle's top layer: the window canvas for as long as the battle lasts,
// showing the battle HUD.
#pragma once

#include "engine/scene/Scene.h"

class GameUILayer : public engine::Layer {
 public:
  static engine::RefPtr<GameUILayer> create();

  // Becomes the window manager's canvas and shows the battle HUD. A HUD that cannot be shown
  // leaves the layer usable: the other windows still need their canvas.
  bool init() override;

 protected:
  GameUILayer() = default;
};
