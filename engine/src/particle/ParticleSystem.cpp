#include "engine/particle/ParticleSystem.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/particle/ParticleFile.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "particle";
constexpr const char* kRemoveKey = "particle.autoRemove";

// The transforms from each position type's emission frame into the system's space as it is
// now; worked out once for all particles of a frame.
struct ParticleSpace {
  explicit ParticleSpace(const Node& system)
      : fromWorld(system.worldToNodeTransform()),
        fromParent(system.nodeToParentTransform().inverted()) {}

  AffineTransform toNode(const Particle& p) const {
    switch (p.positionType) {
      case ParticlePositionType::Free:
        return fromWorld.after(p.frame);
      case ParticlePositionType::Relative:
        return fromParent.after(p.frame);
      case ParticlePositionType::Grouped:
        break;
    }
    return p.frame;
  }

  AffineTransform fromWorld;
  AffineTransform fromParent;
};

// The particle's square around its position, turned clockwise by its spin like a node.
AffineTransform quadTransform(const Particle& p) {
  if (p.spin == 0) return {1, 0, 0, 1, p.position.x, p.position.y};
  const float radians = -degreesToRadians(p.spin);
  const float cosine = std::cos(radians), sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, p.position.x, p.position.y};
}

}  // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
  const std::optional<ParticleConfig> config = ParticleFile::load(file);
  if (!config) return nullptr;
  return create(*config);
}

RefPtr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
  return initOrNull(new ParticleSystem(config));
}

bool ParticleSystem::init() {
  if (!Node::init()) return false;
  if (!config().isUsable()) {
    logWarning(kTag, "the configuration makes no usable system");
    return false;
  }
  if (!config().texture.empty()) {
    texture_ = TextureCache::shared().add(config().texture);
    if (!texture_) {
      logWarning(kTag, "%s: texture cannot be loaded", config().texture.c_str());
      return false;
    }
  }
  scheduleUpdate();
  return true;
}

void ParticleSystem::resetSystem() {
  emitter_.reset();
  unschedule(kRemoveKey);
}

void ParticleSystem::stopSystem() {
  emitter_.stop();
}

Vec2 ParticleSystem::particleWorldPosition(const Particle& particle) const {
  return nodeToWorldTransform()
      .after(ParticleSpace(*this).toNode(particle))
      .apply(particle.position);
}

AffineTransform ParticleSystem::emissionFrame() const {
  switch (positionType()) {
    case ParticlePositionType::Free:
      return nodeToWorldTransform();
    case ParticlePositionType::Relative:
      return nodeToParentTransform();
    case ParticlePositionType::Grouped:
      break;
  }
  return AffineTransform::identity();
}

void ParticleSystem::update(float dt) {
  emitter_.update(dt, emissionFrame());
  if (autoRemoveOnFinish_ && emitter_.isFinished() && !isScheduled(kRemoveKey)) {
    // Deferred to the next frame: the rest of this frame (other updates, the owner's checks)
    // may still look at the system and at its parent's children.
    scheduleOnce([this](float) { removeFromParent(); }, 0, kRemoveKey);
  }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
  if (particles().empty()) return;
  const ParticleSpace space(*this);
  const Color3B tint = displayedColor();
  const float opacity = static_cast<float>(displayedOpacity()) / 255.0f;
  // One batch for the whole system. Corners are placed in design space with each particle's
  // own transform, as a single quad of it would be drawn.
  corners_.clear();
  for (const Particle& p : particles()) {
    if (!(p.size > 0)) continue;
    const float half = p.size / 2;
    const AffineTransform transform = world.after(space.toNode(p).after(quadTransform(p)));
    const Color4B color =
        Color4F{p.color.r * static_cast<float>(tint.r) / 255.0f,
                p.color.g * static_cast<float>(tint.g) / 255.0f,
                p.color.b * static_cast<float>(tint.b) / 255.0f, p.color.a * opacity}
            .toBytes();
    if (color.a == 0) continue;
    // The texture's top row on the quad's top edge. The first corner is where drawTexture()
    // (with a texture) or fillRect() (without) start, so the quads split into the same two
    // triangles as a single quad would.
    const QuadCorner topLeft{transform.apply({-half, half}), color, {0, 0}};
    const QuadCorner topRight{transform.apply({half, half}), color, {1, 0}};
    const QuadCorner bottomRight{transform.apply({half, -half}), color, {1, 1}};
    const QuadCorner bottomLeft{transform.apply({-half, -half}), color, {0, 1}};
    if (texture_) {
      corners_.insert(corners_.end(), {topLeft, topRight, bottomRight, bottomLeft});
    } else {
      corners_.insert(corners_.end(), {bottomLeft, bottomRight, topRight, topLeft});
    }
  }
  renderer.drawQuads(texture_.get(), corners_.data(), corners_.size() / 4,
                     AffineTransform::identity(), config().blend);
}

}  // namespace engine
