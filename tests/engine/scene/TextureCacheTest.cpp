#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Canvas.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

class TextureCacheTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TextureCache::shared().removeAll();
    Image image(4, 4);
    image.fill(0, 0, 4, 4, {255, 0, 0, 255});
    for (const char* name : {"shown.png", "loose.png", "preloaded.png", "prefetched.png"}) {
      ASSERT_TRUE(image.savePng(folder_.path(name)));
    }
    FileReader::shared().setSearchPaths({folder_.path()});
  }
  void TearDown() override {
    TextureCache::shared().removeAll();
    FileReader::shared().setSearchPaths({});
    EngineTest::TearDown();
  }

  static bool cached(const char* file) { return TextureCache::shared().get(file) != nullptr; }

  testing::TestFolder folder_;
};

// What only the cache holds goes at a scene change, drawn before or not; what was preloaded or
// made in memory stays, and so does what the new scene shows.
TEST_F(TextureCacheTest, ASceneChangeReleasesWhatNoSceneUses) {
  std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(720, 480);
  ASSERT_TRUE(canvas);
  Core::instance().setRenderer(&canvas->renderer());
  TextureCache& cache = TextureCache::shared();
  scene_->addChild(Sprite::create("shown.png"));
  ASSERT_TRUE(cache.add("loose.png"));
  ASSERT_TRUE(cache.preload("preloaded.png"));
  ASSERT_TRUE(cache.add("in memory", Image(2, 2)));
  step();  // drawn: the canvas keeps a copy of "shown.png"

  RefPtr<Scene> next = Scene::create();
  next->addChild(Sprite::create("loose.png"));
  Core::instance().replaceScene(next);
  scene_.reset();
  step();
  EXPECT_FALSE(cached("shown.png")) << "the old scene's picture, no longer shown";
  EXPECT_TRUE(cached("loose.png")) << "shown by the new scene";
  EXPECT_TRUE(cached("preloaded.png"));
  EXPECT_TRUE(cached("in memory"));

  Core::instance().replaceScene(Scene::create());
  next.reset();
  step();
  EXPECT_FALSE(cached("loose.png"));
  EXPECT_TRUE(cached("preloaded.png"));
  Core::instance().setRenderer(nullptr);
}

// A prefetched file ends as the same texture its add() would have made, missing ones included.
TEST_F(TextureCacheTest, PrefetchedFilesEndAsTheirAddWouldMakeThem) {
  TextureCache& cache = TextureCache::shared();
  cache.prefetch({"prefetched.png", "no-such.png", "prefetched.png"});
  EXPECT_FALSE(cached("prefetched.png")) << "decoded, but not a texture before its add()";
  const RefPtr<Texture> texture = cache.add("prefetched.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->size(), Size(4, 4));
  EXPECT_EQ(texture->image().pixel(1, 1), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(cache.add("prefetched.png"), texture);
  EXPECT_FALSE(cache.add("no-such.png"));

  cache.prefetch({"loose.png"});
  cache.cancelPrefetch({"loose.png"});
  ASSERT_TRUE(cache.add("loose.png")) << "read again after a cancelled prefetch";
}

// Under a deferral a PNG is cached with its size and no pixels, and the deferral records it;
// load() then decodes what was recorded. What was cached whole stays whole and unrecorded, and
// a file that is missing or no image gives null as it does without a deferral.
TEST_F(TextureCacheTest, ADeferralGivesSizesFirstAndLoadGivesThePixels) {
  TextureCache& cache = TextureCache::shared();
  folder_.write("text.png", "not a picture");
  const RefPtr<Texture> whole = cache.add("shown.png");
  ASSERT_TRUE(whole);
  RefPtr<Texture> pending;
  std::vector<std::string> recorded;
  {
    const TextureCache::Deferral later;
    pending = cache.add("loose.png");
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->size(), Size(4, 4));
    EXPECT_FALSE(pending->hasPixels());
    EXPECT_EQ(cache.add("loose.png"), pending);
    EXPECT_EQ(cache.add("shown.png"), whole);
    EXPECT_FALSE(cache.add("text.png"));
    EXPECT_FALSE(cache.add("no-such.png"));
    cache.prefetch({"preloaded.png"});
    ASSERT_TRUE(cache.add("preloaded.png"));
    recorded = later.pending();
  }
  EXPECT_TRUE(whole->hasPixels());
  EXPECT_EQ(recorded, (std::vector<std::string>{"loose.png", "preloaded.png"}))
      << "nothing is prefetched while a deferral lives";
  cache.load(recorded);
  EXPECT_TRUE(pending->hasPixels());
  EXPECT_EQ(pending->image().pixel(1, 1), (Color4B{255, 0, 0, 255}));
  const Texture* prefetched = cache.get("preloaded.png");
  ASSERT_NE(prefetched, nullptr);
  EXPECT_TRUE(prefetched->hasPixels());
}

// A run that draws nothing decodes no picture ahead: every PNG is cached with its size alone,
// preloaded, prefetched and loaded ones included, and gives the same pixels when asked for them.
// Files that are missing or no image give null as ever; decoding ahead again works as before.
TEST_F(TextureCacheTest, WithoutDecodingAheadPicturesHaveSizesAndPixelsOnlyOnDemand) {
  TextureCache& cache = TextureCache::shared();
  folder_.write("text.png", "not a picture");
  cache.setDecodesAhead(false);
  cache.prefetch({"prefetched.png"});
  const RefPtr<Texture> prefetched = cache.add("prefetched.png");
  const RefPtr<Texture> loose = cache.add("loose.png");
  EXPECT_TRUE(cache.preload("preloaded.png"));
  cache.load({"loose.png", "preloaded.png"});
  const bool missingGivesNull = !cache.add("no-such.png") && !cache.add("text.png");
  cache.setDecodesAhead(true);
  EXPECT_TRUE(missingGivesNull);
  ASSERT_TRUE(prefetched && loose);
  ASSERT_NE(cache.get("preloaded.png"), nullptr);
  for (const Texture* texture : {prefetched.get(), loose.get(), cache.get("preloaded.png")}) {
    SCOPED_TRACE(texture->file());
    EXPECT_EQ(texture->size(), Size(4, 4));
    EXPECT_FALSE(texture->hasPixels());
  }
  const RefPtr<Texture> whole = cache.add("shown.png");
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->hasPixels()) << "decoded ahead again";
  EXPECT_EQ(loose->image().pixels(), whole->image().pixels());
  EXPECT_TRUE(loose->hasPixels());
}

// What nothing loaded is decoded by its first draw; once the canvas holds its own copy the
// texture lets its pixels go, and gives them back from its file when they are asked for. An
// image made in memory has no file to read again and keeps them.
TEST_F(TextureCacheTest, AFirstDrawDecodesAndTheDeviceCopyReplacesThePixels) {
  std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(720, 480);
  ASSERT_TRUE(canvas);
  Core::instance().setRenderer(&canvas->renderer());
  TextureCache& cache = TextureCache::shared();
  RefPtr<Texture> pending;
  {
    const TextureCache::Deferral later;
    pending = cache.add("shown.png");
  }
  Image blue(4, 4);
  blue.fill(0, 0, 4, 4, {0, 0, 255, 255});
  ASSERT_TRUE(cache.add("in memory", blue));
  for (const char* name : {"shown.png", "in memory"}) {
    RefPtr<Sprite> sprite = Sprite::create(name);
    ASSERT_TRUE(sprite);
    sprite->setScale(20);
    sprite->setPosition(std::string(name) == "shown.png" ? 100 : 300, 240);
    scene_->addChild(sprite);
  }
  step();
  const std::optional<Image> drawn = canvas->readPixels();
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->pixel(100, 240), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(drawn->pixel(300, 240), (Color4B{0, 0, 255, 255}));
  EXPECT_FALSE(pending->hasPixels()) << "drawn from the canvas's copy";
  const Texture* inMemory = cache.get("in memory");
  ASSERT_NE(inMemory, nullptr);
  EXPECT_TRUE(inMemory->hasPixels());
  EXPECT_EQ(pending->image().pixel(1, 1), (Color4B{255, 0, 0, 255})) << "read again";
  Core::instance().setRenderer(nullptr);
}

// A file that changed after its size was taken (no longer an image, or of another size) is
// warned about and not drawn: its texture keeps its size and stays without pixels.
TEST_F(TextureCacheTest, APendingFileThatChangedIsNotDrawn) {
  std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(720, 480);
  ASSERT_TRUE(canvas);
  Core::instance().setRenderer(&canvas->renderer());
  TextureCache& cache = TextureCache::shared();
  {
    const TextureCache::Deferral later;
    ASSERT_TRUE(cache.add("loose.png"));
    ASSERT_TRUE(cache.add("prefetched.png"));
  }
  folder_.write("loose.png", "not a picture any more");
  ASSERT_TRUE(Image(8, 8).savePng(folder_.path("prefetched.png")));
  const struct {
    const char* file;
    bool loadedFirst;
  } cases[] = {{"loose.png", true}, {"prefetched.png", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.loadedFirst) cache.load({c.file});
    RefPtr<Sprite> sprite = Sprite::create(c.file);
    ASSERT_TRUE(sprite);
    const Texture* texture = sprite->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size(), Size(4, 4));
    sprite->setScale(20);
    sprite->setPosition(100, 240);
    scene_->addChild(sprite);
    step();
    EXPECT_FALSE(texture->hasPixels());
    const std::optional<Image> drawn = canvas->readPixels();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixel(100, 240), (Color4B{0, 0, 0, 255})) << "the cleared canvas only";
    sprite->removeFromParent();
  }
  Core::instance().setRenderer(nullptr);
}

}  // namespace
}  // namespace engine
