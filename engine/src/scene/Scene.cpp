/*
 * Creates scenes and layers that take the visible size as their content size, read once at
 * initialisation.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Core.h"

namespace engine {

RefPtr<Scene> Scene::create() {
  return initOrNull(new Scene);
}

bool Scene::init() {
  setContentSize(Core::instance().visibleSize());
  return true;
}

RefPtr<Layer> Layer::create() {
  return initOrNull(new Layer);
}

bool Layer::init() {
  setContentSize(Core::instance().visibleSize());
  return true;
}

}  // namespace engine
