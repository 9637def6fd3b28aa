// battle: collision shapes of battle objects; sColliderInfo is the configuration form of one.
#pragma once

#include "engine/base/Math.h"

class ColliderShape {
 public:
  struct sColliderInfo {
    int type = 2;
    engine::Vec2 pos;
    float radius = 0.0f;
    engine::Rect rect;
  };
};
