// app: GameForegroundLayer, the battle's layer in front of the battlefield and behind the
// windows; nothing of the game fills it yet, but its place in the scene is fixed.
#pragma once

#include "engine/scene/Scene.h"

class GameForegroundLayer : public engine::Layer {
 public:
  static engine::RefPtr<GameForegroundLayer> create();

 protected:
  GameForegroundLayer() = default;
};
