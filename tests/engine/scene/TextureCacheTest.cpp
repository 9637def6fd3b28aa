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

}  // namespace
}  // namespace engine
