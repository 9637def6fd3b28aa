/*
 * Runs ParticleSystem nodes in a real scene, frame by frame, and checks particle counts,
 * positions, lifetimes and finally drawn pixels. Most tests build a config with steady(), hang the
 * system into the scene with addSystem() and advance time with step(), since emission happens only
 * in frames that pass while the node is in the scene. Expected counts come from rate times elapsed
 * time, cut off by capacity, duration and life. Search paths, texture cache, random generator and
 * renderer are shared by the process, so tests set what they need and the fixture or the test
 * itself puts paths, texture and renderer back.
 */
#include "engine/particle/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Canvas.h"
#include "engine/base/Random.h"
#include "engine/io/FileReader.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TextureCache.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::kFrame;

// A steady emitter without variances: every particle sits still at the source for `life`.
ParticleConfig steady(int total, float rate, float life, float duration = -1) {
  ParticleConfig config;
  config.totalParticles = total;
  config.emissionRate = rate;
  // The second number is the variance; at 0 all particles die at the same age, which makes the
  // counts below predictable.
  config.life = {life, 0};
  config.duration = duration;
  return config;
}

class ParticleSystemTest : public EngineTest {
 protected:
  void SetUp() override {
    // The engine is set up before the search path and torn down after it, so the fixture's own
    // steps run while the engine is ready.
    EngineTest::SetUp();
    FileReader::shared().setSearchPaths({VARNOK_TEST_FIXTURES});
  }
  void TearDown() override {
    FileReader::shared().setSearchPaths({});
    // The cache outlives a single test, so an entry left behind would carry over into the next
    // one.
    TextureCache::shared().remove("particle/dot.png");
    EngineTest::TearDown();
  }

  // The returned pointer is a second owner beside the parent, so a test can still inspect the
  // system after it has left the scene.
  RefPtr<ParticleSystem> addSystem(const ParticleConfig& config, Node* parent = nullptr) {
    RefPtr<ParticleSystem> system = ParticleSystem::create(config);
    // ASSERT_TRUE can't be used here: it returns without a value, which doesn't compile in a
    // function that returns one.
    EXPECT_TRUE(system);
    (parent ? parent : scene_.get())->addChild(system);
    return system;
  }
};

// Fractions of a particle must be carried from frame to frame: 30 a second is 0.5 a frame at 60
// frames a second, so dropping the remainder would never emit anything. In the full case 300
// frames would yield 150 particles, and the capacity holds them at 100.
TEST_F(ParticleSystemTest, EmitsRateTimesTimeUpToItsCapacity) {
  struct Case {
    float rate;
    int total;
    int frames;
    float dt;
    size_t live;
  } cases[] = {
      {30, 100, 60, kFrame, 30},    // half a particle a frame
      {30, 100, 120, kFrame, 60},   //
      {50, 100, 60, kFrame, 50},    // 5/6 of a particle a frame
      {30, 100, 50, 0.02f, 30},     // 50 frames of 0.02 in float add up to under a second
      {30, 100, 300, kFrame, 100},  // full
      {600, 25, 1, kFrame, 10},     // many a frame
      {600, 25, 3, kFrame, 25},     // many a frame, capped
      {0, 100, 60, kFrame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << "/s, " << c.total << ", " << c.frames);
    // A life of 100 s outlasts the longest run, 5 s, so no death disturbs the counts.
    RefPtr<ParticleSystem> system = addSystem(steady(c.total, c.rate, 100));
    for (int i = 0; i < c.frames; ++i) Core::instance().step(c.dt);
    EXPECT_EQ(system->particleCount(), c.live);
    // Being full, or having a rate of 0, doesn't end emission.
    EXPECT_TRUE(system->isSystemActive());
    // Otherwise the systems of earlier cases would go on running beside the next one.
    system->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, RunsOnlyWhileInTheSceneAndNotPaused) {
  // At 60 a second one particle is born per frame, so the count equals the frames that took
  // effect. Frames spent outside the scene or paused are not made up for later: the count goes on
  // from where it stood.
  RefPtr<ParticleSystem> system = ParticleSystem::create(steady(100, 60, 100));
  step(10);
  EXPECT_EQ(system->particleCount(), 0u);
  scene_->addChild(system);
  step(10);
  EXPECT_EQ(system->particleCount(), 10u);
  system->pause();
  step(10);
  EXPECT_EQ(system->particleCount(), 10u);
  system->resume();
  step(10);
  EXPECT_EQ(system->particleCount(), 20u);
}

TEST_F(ParticleSystemTest, EndingEmissionLetsTheLiveParticlesPlayOut) {
  struct Case {
    const char* how;
    float duration;
    bool stopAtHalfASecond;
  } cases[] = {{"the duration runs out", 0.5f, false}, {"stopSystem()", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RefPtr<ParticleSystem> system = addSystem(steady(100, 20, 1, c.duration));
    // Half a second is 30 frames, and a float sum of frame times may land just below or above it.
    // The checks therefore stand at frames 29 and 31, and frame 30 itself is left open.
    step(29);
    EXPECT_TRUE(system->isSystemActive());
    step(1);
    if (c.stopAtHalfASecond) system->stopSystem();
    step(1);
    EXPECT_FALSE(system->isSystemActive());
    EXPECT_EQ(system->particleCount(), 10u);
    // Now at frame 61. At 20 a second the first particle appears around frame 3, so it is about 58
    // frames old, just short of its 60.
    step(30);
    EXPECT_EQ(system->particleCount(), 10u) << "the first particle lives a whole second";
    // At frame 101 even the last particle, born around frame 30, is past its 60 frames.
    step(40);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FALSE(system->isSystemActive());
    EXPECT_EQ(system->parent(), scene_.get()) << "stays without autoRemoveOnFinish";
    system->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, ResetStartsEmissionAgainFromNothing) {
  RefPtr<ParticleSystem> system = addSystem(steady(100, 30, 100, 1));
  step(70);
  ASSERT_FALSE(system->isSystemActive());
  ASSERT_EQ(system->particleCount(), 30u);
  // Reset must clear the elapsed time as well as the particles. Otherwise the one second of
  // emission would already be used up and the counts of 15 and then 30 below could not be reached.
  system->resetSystem();
  EXPECT_TRUE(system->isSystemActive());
  EXPECT_EQ(system->particleCount(), 0u);
  step(30);
  EXPECT_EQ(system->particleCount(), 15u);
  step(40);
  EXPECT_EQ(system->particleCount(), 30u);
  EXPECT_FALSE(system->isSystemActive());
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOutTheFrameAfter) {
  RefPtr<ParticleSystem> system = addSystem(steady(100, 60, 0.1f, 0.05f));
  system->setAutoRemoveOnFinish(true);
  int frames = 0;
  // Emission of 0.05 s plus a life of 0.1 s is over after roughly 9 frames; the bound of 60 turns
  // a system that never finishes into a failure instead of a hang.
  while ((system->isSystemActive() || system->particleCount() > 0) && frames < 60) {
    step();
    ++frames;
    // Also holds in the frame in which the last particle dies: removal waits for the next one.
    EXPECT_EQ(system->parent(), scene_.get());
  }
  ASSERT_LT(frames, 60);
  step();
  EXPECT_EQ(system->parent(), nullptr);
  EXPECT_EQ(system->referenceCount(), 1) << "only the test holds it now";
}

TEST_F(ParticleSystemTest, ResetKeepsAFinishedSystemFromRemovingItself) {
  RefPtr<ParticleSystem> system = addSystem(steady(100, 60, 0.1f, 0.05f));
  system->setAutoRemoveOnFinish(true);
  while (system->isSystemActive() || system->particleCount() > 0) step();
  // The loop above ends in the gap between finishing and removal, where the system is due to leave
  // with the next frame. Reset has to call that off.
  system->resetSystem();
  // Three frames stay within the new 0.05 s of emission, and the particles live for about 6.
  step(3);
  EXPECT_EQ(system->parent(), scene_.get());
  EXPECT_GT(system->particleCount(), 0u);
}

// One still particle emitted from source (5, 5) of a system at (10, 0) in a parent at
// (100, 100); then the parent moves by (100, 0) and the system to (50, 0), scaled twice.
TEST_F(ParticleSystemTest, PositionTypeDecidesWhatTheLiveParticlesFollow) {
  struct Case {
    ParticlePositionType type;
    Vec2 after;
  } cases[] = {
      {ParticlePositionType::Free, {115, 105}},      // where it was emitted
      {ParticlePositionType::Relative, {215, 105}},  // moved with the parent only
      {ParticlePositionType::Grouped, {260, 110}},   // moved with parent and system
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    scene_->addChild(parent);
    // 1000 a second wants about 16 particles in the first frame, and the capacity of 1 keeps a
    // single one.
    ParticleConfig config = steady(1, 1000, 100);
    config.positionType = c.type;
    RefPtr<ParticleSystem> system = addSystem(config, parent.get());
    system->setPosition(10, 0);
    system->setSourcePosition({5, 5});
    // Placement has to come before this frame, because the particle takes its starting point when
    // it is emitted.
    step();
    ASSERT_EQ(system->particleCount(), 1u);
    // The same for all three types until something moves: 100 + 10 + 5 = 115 and 100 + 0 + 5 =
    // 105.
    EXPECT_EQ(system->particleWorldPosition(system->particles()[0]), Vec2(115, 105));

    parent->setPosition(200, 100);
    system->setPosition(50, 0);
    // Only Grouped feels the scale, which doubles the source offset: x is 200 + 50 + 2 x 5 = 260,
    // y is 100 + 2 x 5 = 110. Relative keeps the old offset from the parent: 200 + 10 + 5 = 215.
    system->setScale(2);
    step();
    const Vec2 now = system->particleWorldPosition(system->particles()[0]);
    EXPECT_FLOAT_EQ(now.x, c.after.x);
    EXPECT_FLOAT_EQ(now.y, c.after.y);
    parent->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, ParticlesMoveGrowSpinAndFadeOverTheirLife) {
  ParticleConfig config = steady(1, 1000, 1);
  // Keeps positions in the system's own space, so they start at (0, 0).
  config.positionType = ParticlePositionType::Grouped;
  config.speed = {60, 0};
  // 90 degrees points up, so speed shows in y alone (60 x 0.5 = 30) and gravity, set along x, can
  // be checked apart from it.
  config.angle = {90, 0};
  config.gravity = {30, 0};
  config.startSize = {10, 0};
  config.endSize = {30, 0};
  config.startSpin = {0, 0};
  config.endSpin = {90, 0};
  config.startColor.value = {1, 1, 1, 1};
  config.endColor.value = {1, 0, 0, 0};
  RefPtr<ParticleSystem> system = addSystem(config);
  step(31);  // emitted in the first frame, then half a second
  ASSERT_EQ(system->particleCount(), 1u);
  const Particle& p = system->particles()[0];
  // The tolerance is wide because motion is added up per frame: 30 steps give 3.625 or 3.875,
  // depending on whether position or velocity is updated first.
  EXPECT_NEAR(p.position.x, 3.75f, 0.2f);  // gravity: 30 / 2 x 0.5^2
  EXPECT_NEAR(p.position.y, 30, 0.01f);
  // Size, spin and colour run linearly from start to end, so half the life gives the midpoint: (10
  // + 30) / 2 = 20.
  EXPECT_NEAR(p.size, 20, 0.01f);
  EXPECT_NEAR(p.spin, 45, 0.01f);
  EXPECT_NEAR(p.color.g, 0.5f, 0.001f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.001f);
}

TEST_F(ParticleSystemTest, ASeededRunRepeats) {
  ParticleConfig config = steady(50, 40, 1);
  config.speed = {50, 40};
  config.angle = {0, 180};
  // The shortest life is 1 - 0.5 = 0.5 s, as long as the run, so all 40 x 0.5 = 20 particles are
  // still there to compare.
  config.life = {1, 0.5f};
  config.positionVariance = {10, 10};
  std::vector<Vec2> runs[2];
  for (std::vector<Vec2>& run : runs) {
    // Seeding comes before the system emits, so both runs draw the same numbers in the same order
    // and the positions match exactly, without a tolerance.
    Random::shared().seed(1234);
    RefPtr<ParticleSystem> system = addSystem(config);
    step(30);
    for (const Particle& p : system->particles()) run.push_back(p.position);
    // A first system left in the scene would draw from the same generator during the second run
    // and shift its numbers.
    system->removeFromParent();
  }
  ASSERT_EQ(runs[0].size(), 20u);
  EXPECT_EQ(runs[0], runs[1]);
}

// Paths are looked up in the fixture directory set in SetUp. A file that parses but names an
// absent texture gives null too, not a system without a texture.
TEST_F(ParticleSystemTest, CreatesFromAGoodFileOnly) {
  struct Case {
    const char* file;
    bool loads;
  } cases[] = {
      {"particle/sparks.xml", true},
      {"particle/unclosed.xml", false},
      {"particle/missing-texture.xml", false},
      {"particle/no-such-file.xml", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(static_cast<bool>(ParticleSystem::create(c.file)), c.loads);
  }
}

TEST_F(ParticleSystemTest, AFileConfiguresTheSystem) {
  RefPtr<ParticleSystem> system = ParticleSystem::create("particle/sparks.xml");
  ASSERT_TRUE(system);
  ASSERT_NE(system->texture(), nullptr);
  EXPECT_EQ(system->texture()->width(), 4);
  EXPECT_EQ(system->positionType(), ParticlePositionType::Relative);
  scene_->addChild(system);
  // Runs for half a second, twice the emission time, so the 20 particles also show that emission
  // stopped by itself.
  step(30);
  EXPECT_EQ(system->particleCount(), 20u) << "80 a second for a quarter of a second";
  EXPECT_FALSE(system->isSystemActive());
}

// A config filled in by code never passes through the file parser, so create() has to do its own
// checks of life, capacity and texture.
TEST_F(ParticleSystemTest, AnUnusableConfigurationGivesNull) {
  ParticleConfig noLife = steady(10, 10, 0);
  ParticleConfig noRoom = steady(0, 10, 1);
  ParticleConfig missingTexture = steady(10, 10, 1);
  missingTexture.texture = "particle/no-such-image.png";
  for (const ParticleConfig& config : {noLife, noRoom, missingTexture}) {
    EXPECT_FALSE(ParticleSystem::create(config));
  }
  // Too much capacity is no error: it is lowered to the limit, as it is for a file.
  ParticleConfig huge = steady(1000000, 10, 1);
  RefPtr<ParticleSystem> capped = ParticleSystem::create(huge);
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->config().totalParticles, ParticleConfig::kMaxParticles);
}

// Real drawing into an offscreen canvas of the design size: design (x, y) is pixel
// (x, 479 - y).
TEST_F(ParticleSystemTest, DrawsEachParticleAsATintedSquare) {
  std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(720, 480);
  ASSERT_TRUE(canvas);
  // Core gets a plain pointer while the canvas keeps ownership, so the renderer is reset at the
  // end, before the canvas is destroyed.
  Core::instance().setRenderer(&canvas->renderer());
  struct Case {
    const char* what;
    const char* texture;
    uint8_t opacity;
    Color4B centre;
  } cases[] = {
      {"plain fill", "", 255, {255, 0, 0, 255}},
      {"white texture tinted red", "particle/dot.png", 255, {255, 0, 0, 255}},
      {"transparent node", "", 0, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleConfig config = steady(1, 1000, 100);
    // Equal start and end values keep size and colour constant, so the pixels don't depend on the
    // particle's age.
    config.startSize = config.endSize = {20, 0};
    config.startColor.value = config.endColor.value = {1, 0, 0, 1};
    config.texture = c.texture;
    RefPtr<ParticleSystem> system = addSystem(config);
    system->setPosition(100, 200);
    system->setOpacity(c.opacity);
    step(2);
    const std::optional<Image> image = canvas->readPixels();
    ASSERT_TRUE(image);
    // Design y 200 is row 479 - 200 = 279.
    EXPECT_EQ(image->pixel(100, 279), c.centre);
    // A size of 20 reaches 10 pixels to each side of the centre, so 15 away only the black
    // background shows.
    EXPECT_EQ(image->pixel(100, 279 - 15), (Color4B{0, 0, 0, 255})) << "outside the square";
    system->removeFromParent();
  }
  Core::instance().setRenderer(nullptr);
}

// Two overlapping particles over a dim blue layer: added, they brighten what is below them
// and each other; alpha-blended, the later one covers the earlier.
TEST_F(ParticleSystemTest, AdditiveParticlesAddTheirLightToWhatIsBelow) {
  std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(720, 480);
  ASSERT_TRUE(canvas);
  Core::instance().setRenderer(&canvas->renderer());
  RefPtr<LayerColor> below = LayerColor::create({0, 0, 100, 255});
  ASSERT_TRUE(below);
  // The negative order puts the layer beneath the particle systems, which are added with the
  // default order.
  scene_->addChild(below, -1);
  const struct Case {
    const char* what;
    const char* texture;
    BlendMode blend;
    Color4B centre;
  } cases[] = {
      {"additive fill", "", BlendMode::Additive, {200, 0, 100, 255}},
      {"additive texture", "particle/dot.png", BlendMode::Additive, {200, 0, 100, 255}},
      {"alpha fill", "", BlendMode::Alpha, {100, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleConfig config = steady(2, 1000, 100);
    config.startSize = config.endSize = {20, 0};
    // 100 / 255 comes out as byte 100. Added twice it gives red 200 and leaves the layer's blue of
    // 100; the sum stays below 255, so no clamping can hide a wrong result. With alpha blending
    // the opaque particles leave just 100 red.
    config.startColor.value = config.endColor.value = {100.0f / 255, 0, 0, 1};
    config.texture = c.texture;
    config.blend = c.blend;
    RefPtr<ParticleSystem> system = addSystem(config);
    system->setPosition(100, 200);
    step(2);
    // With one particle the additive result would be 100 instead of 200, so the count is settled
    // before the pixels are read.
    ASSERT_EQ(system->particleCount(), 2u);
    const std::optional<Image> image = canvas->readPixels();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(100, 279), c.centre);
    EXPECT_EQ(image->pixel(100, 279 - 15), (Color4B{0, 0, 100, 255})) << "outside the squares";
    system->removeFromParent();
  }
  Core::instance().setRenderer(nullptr);
}

}  // namespace
}  // namespace engine
