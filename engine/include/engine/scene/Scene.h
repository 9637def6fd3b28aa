// scene: Scene, the root of a node tree that the frame loop runs, and Layer, a full-screen
// grouping node. Both cover the visible area with their origin at the lower-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static RefPtr<Scene> create();
  bool init() override;

 protected:
  Scene() = default;
};

class Layer : public Node {
 public:
  static RefPtr<Layer> create();
  bool init() override;

 protected:
  Layer() = default;
};

}  // namespace engine
