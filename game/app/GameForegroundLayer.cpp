/*
 * Creates the foreground layer, which adds no content or behaviour of its own.
 */
#include "app/GameForegroundLayer.h"

engine::RefPtr<GameForegroundLayer> GameForegroundLayer::create() {
  return engine::initOrNull(new GameForegroundLayer);
}
