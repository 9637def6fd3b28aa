/*
 * Builds a one-scene showcase of the engine: a layered backdrop, an animated walker whose steps
 * are counted and a button that counts taps. launched() assembles the scene through three add
 * helpers, each of which can stop the start by returning false, and hands it to the core last.
 * From then on the scene is driven by actions, a scheduled callback and event listeners. Two of
 * the listeners capture this and write to label and counter members, so the application object
 * must outlive them.
 */
#include "DemoApplication.h"

#include "DemoArt.h"
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace varnok {

using engine::Color4F;
using engine::Core;
using engine::RefPtr;

bool DemoApplication::launched() {
  engine::SettingsStore& settings = engine::SettingsStore::shared();
  // A failed save is only logged; the demo starts all the same.
  if (!settings.setInt("demo.launches", settings.getInt("demo.launches") + 1)) {
    engine::logDebug("demo", "could not count the launch in %s", settings.path().c_str());
  }
  RefPtr<engine::Scene> scene = engine::Scene::create();
  // The helpers run in order and stop at the first failure, before the scene is run, so a
  // half-built scene is never shown.
  if (!scene || !addBackdrop(*scene) || !addWalker(*scene) || !addButton(*scene)) return false;
  listenForBack(*scene);
  Core::instance().runWithScene(scene);
  return true;
}

void DemoApplication::enteredBackground() {
  engine::logDebug("demo", "in the background");
}

void DemoApplication::enteredForeground() {
  engine::logDebug("demo", "in front again");
}

bool DemoApplication::addBackdrop(engine::Scene& scene) {
  const engine::Size size = Core::instance().visibleSize();
  scene.addChild(engine::LayerColor::create({34, 52, 86, 255}), -10);
  RefPtr<engine::LayerColor> ground =
      engine::LayerColor::create({70, 130, 60, 255}, {size.width, 150});
  scene.addChild(ground, -9);

  RefPtr<engine::DrawNode> shapes = engine::DrawNode::create();
  for (int lane = 0; lane < 3; ++lane) {
    // The strips start at 20, 65 and 110 and are 30 high, so the top one ends at 140, inside the
    // ground's 150.
    const float y = 20.0f + 45.0f * static_cast<float>(lane);
    shapes->drawSolidRect({40, y}, {size.width - 40, y + 30}, Color4F{0.35f, 0.6f, 0.3f, 1});
  }
  shapes->drawSolidCircle({620, 400}, 40, 40, Color4F{1, 0.85f, 0.3f, 1});
  engine::Random& random = engine::Random::shared();
  for (int star = 0; star < 30; ++star) {
    // Heights start at 200, which keeps the dots clear of the ground.
    shapes->drawSolidCircle({random.real(0, size.width), random.real(200, size.height)},
                            random.real(1, 3), 8, Color4F{1, 1, 1, 0.8f});
  }
  scene.addChild(shapes, -8);

  // A translucent veil over part of the lanes shows blending.
  RefPtr<engine::LayerColor> veil = engine::LayerColor::create({255, 255, 255, 60}, {160, 150});
  veil->setPosition(520, 0);
  // Order 5 lies above the walker (1) but below the texts (10) and the button (20).
  scene.addChild(veil, 5);

  RefPtr<engine::Label> title = engine::Label::create("Varnok engine demo", fontFile_, 34);
  if (!title) return false;
  title->enableOutline({20, 20, 40, 255}, 3);
  title->setTextColor({255, 240, 200, 255});
  title->setPosition(size.width / 2, size.height - 40);
  scene.addChild(title, 10);

  RefPtr<engine::Sprite> gem = engine::Sprite::create(artFolder_ + "/" + DemoArt::kGem);
  if (!gem) return false;
  gem->setPosition(120, 300);
  gem->setScale(2);
  // The callback captures a plain pointer because the sprite itself holds the callback; a counted
  // reference there would keep the sprite alive. At 90 degrees a second a full turn takes 4
  // seconds.
  gem->schedule([gem = gem.get()](float dt) { gem->setRotation(gem->rotation() + 90 * dt); }, 0,
                "spin");
  gem->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::FadeTo::create(1, 80), engine::FadeTo::create(1, 255))));
  scene.addChild(gem);
  return true;
}

bool DemoApplication::addWalker(engine::Scene& scene) {
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  // The atlas has to be loaded first, as both the animation and the sprite below look up their
  // frames by name.
  if (!frames.addSpriteFrames(artFolder_ + "/" + DemoArt::kAtlas)) return false;
  RefPtr<engine::Animation> walk = engine::Animation::create();
  for (int i = 0; i < 3; ++i) {
    engine::FrameInfo info;
    // Only the middle frame carries the text that the listener below counts, so one pass of three
    // frames (0.45 seconds) adds one step.
    if (i == 1) info.text = "step";
    if (!walk->addFrameWithName("walk" + std::to_string(i), 0.15, info)) return false;
  }
  walk->setRestoresFirstFrame(true);

  RefPtr<engine::Sprite> walker = engine::Sprite::createWithSpriteFrameName("walk0");
  if (!walker) return false;
  walker->setPosition(120, 82);
  walker->setScale(2.5f);
  walker->runAction(engine::RepeatForever::create(engine::Animate::create(walk)));
  // Runs alongside the walk animation: 380 to the right and back in 6 seconds, ending each round
  // where it began.
  walker->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(3, {380, 0}), engine::MoveBy::create(3, {-380, 0}))));
  scene.addChild(walker, 1);

  steps_ = engine::Label::create("steps: 0", fontFile_, 20);
  if (!steps_) return false;
  steps_->setAnchorPoint({0, 0.5f});
  steps_->setPosition(20, 180);
  scene.addChild(steps_, 10);
  // The event's data arrives untyped and is cast to the type that belongs to this event name. The
  // label must exist by now, since the handler writes to it without a check.
  auto listener = engine::CustomListener::create(engine::kAnimationFrameEvent, [this](void* data) {
    const auto* event = static_cast<const engine::AnimationFrameEvent*>(data);
    if (event->info->text == "step") steps_->setString("steps: " + std::to_string(++stepCount_));
  });
  // The listener is registered with the walker as its node, not with the label it updates.
  Core::instance().events().addListener(listener, walker.get());
  return true;
}

bool DemoApplication::addButton(engine::Scene& scene) {
  RefPtr<engine::Sprite> button = engine::Sprite::create(artFolder_ + "/" + DemoArt::kButton);
  taps_ = engine::Label::create("tap me", fontFile_, 18);
  if (!button || !taps_) return false;
  button->setPosition(600, 250);
  // Given in the button's own coordinates, because the label becomes its child and so grows and
  // shrinks with it.
  taps_->setPosition(48, 24);
  taps_->enableOutline({0, 0, 0, 255}, 1);
  button->addChild(taps_);
  scene.addChild(button, 20);

  auto touch = engine::TouchListener::create();
  touch->swallowTouches = true;
  engine::Sprite* target = button.get();
  touch->onBegan = [target](const engine::Touch& t) {
    // The box is in the parent's coordinates, which serve for the touch location because the
    // button hangs directly from the scene. Returning false declines the touch, so the end and
    // cancel handlers apply only to touches that began on the button.
    if (!target->boundingBox().contains(t.location)) return false;
    target->setColor({255, 160, 160});
    target->setScale(1.15f);
    return true;
  };
  // The release point is not checked: a touch that began on the button counts even when the finger
  // has slid off it.
  touch->onEnded = [this, target](const engine::Touch& /*t*/) {
    target->setColor(engine::colors::kWhite);
    target->setScale(1);
    taps_->setString("taps: " + std::to_string(++tapCount_));
  };
  // Undoes the pressed look as the end handler does, but leaves the count alone.
  touch->onCancelled = [target](const engine::Touch& /*t*/) {
    target->setColor(engine::colors::kWhite);
    target->setScale(1);
  };
  Core::instance().events().addListener(touch, target);
  return true;
}

void DemoApplication::listenForBack(engine::Scene& scene) {
  auto keys = engine::KeyboardListener::create();
  // Acts on release, not on press, and ignores keys other than back.
  keys->onReleased = [](int code) {
    if (code == engine::keys::kBack) Core::instance().end();
  };
  Core::instance().events().addListener(keys, &scene);
}

}  // namespace varnok
