/*
 * Checks the loading of XML atlases and images through the shared SpriteFrameCache and
 * TextureCache, and directly through AtlasFile. The fixture copies the atlas files into a test
 * folder, draws the sheet image beside them, and points the shared FileReader there, so bare file
 * names resolve in it. The reader and both caches are shared state: teardown empties them,
 * otherwise a texture or frame from one test could be found by the next.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/io/FileReader.h"
#include "engine/scene/AtlasFile.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

// The atlas fixtures name sheet.png, an 8 x 4 image made here beside copies of them.
class SpriteFrameCacheTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"good", "region-outside", "duplicate-name", "broken-xml",
                             "missing-image", "unnamed-region"}) {
      const std::string file = std::string(name) + ".xml";
      folder_.write(file, *FileReader::shared().readText(fixtures_ + file));
    }
    Image sheet(8, 4);
    // Region b of good.xml covers this red right half, so a pixel read at its rect shows that
    // region and image match up.
    sheet.fill(4, 0, 4, 4, {255, 0, 0, 255});
    ASSERT_TRUE(sheet.savePng(folder_.path("sheet.png")));
    FileReader::shared().setSearchPaths({folder_.path()});
  }
  void TearDown() override {
    FileReader::shared().setSearchPaths({});
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    EngineTest::TearDown();
  }

  // Ends with a slash because file names are appended to it directly.
  const std::string fixtures_ = VARNOK_TEST_FIXTURES "/atlas/";
  testing::TestFolder folder_;
};

TEST_F(SpriteFrameCacheTest, FindsTheRegionsOfAnAtlasByName) {
  ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFrames("good.xml"));
  SpriteFrame* b = SpriteFrameCache::shared().spriteFrame("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->rect(), Rect(4, 0, 4, 4));
  EXPECT_EQ(b->texture()->image().pixel(b->rect().minX(), 0), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(b->texture(), TextureCache::shared().get("sheet.png"));
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("a");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->contentSize(), Size(4, 4));
  EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(sprite->setSpriteFrame("b"));
  EXPECT_EQ(sprite->spriteFrame(), b);
  // An unknown name fails and leaves the sprite on the frame it had.
  EXPECT_FALSE(sprite->setSpriteFrame("nothing"));
  EXPECT_EQ(sprite->spriteFrame(), b);
}

TEST_F(SpriteFrameCacheTest, RejectsABadAtlasWhole) {
  for (const char* file : {"absent.xml", "region-outside.xml", "duplicate-name.xml",
                           "broken-xml.xml", "missing-image.xml", "unnamed-region.xml"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFrames(file));
    // A frame found here would mean that part of a rejected atlas had stayed in the cache.
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrame("a"), nullptr);
  }
  EXPECT_EQ(Sprite::createWithSpriteFrameName("a"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TextureCacheLoadsOnceAndGivesNullForBadImages) {
  RefPtr<Texture> first = TextureCache::shared().add("sheet.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(TextureCache::shared().add("sheet.png"), first);
  EXPECT_EQ(first->size(), Size(8, 4));
  EXPECT_FALSE(TextureCache::shared().add("absent.png"));
  // Adds the fixture folder so that the next file is found and its failure comes from its
  // contents, unlike absent.png, which is not found.
  FileReader::shared().addSearchPath(fixtures_);
  EXPECT_FALSE(TextureCache::shared().add("not-an-image.png"));
  EXPECT_FALSE(TextureCache::shared().preload("not-an-image.png"));
  EXPECT_EQ(Sprite::create("not-an-image.png"), nullptr);
  TextureCache::shared().remove("sheet.png");
  EXPECT_EQ(TextureCache::shared().get("sheet.png"), nullptr);
  EXPECT_EQ(first->image().width(), 8);  // the holder keeps it alive
}

class AtlasFileTest : public SpriteFrameCacheTest {};

TEST_F(AtlasFileTest, ReadsTheRegionsWithoutTheSharedCache) {
  const std::optional<AtlasFile> atlas = AtlasFile::read("good.xml");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->frames().size(), 2u);
  const RefPtr<SpriteFrame> b = atlas->frame("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->rect(), Rect(4, 0, 4, 4));
  EXPECT_EQ(b->texture(), TextureCache::shared().get("sheet.png"));
  EXPECT_FALSE(atlas->frame("c"));
  // Reading an atlas directly shares its texture through the TextureCache but does not register
  // its frames.
  EXPECT_EQ(SpriteFrameCache::shared().spriteFrame("b"), nullptr);
}

// The limit itself is still accepted; one region more makes read() give nothing.
TEST_F(AtlasFileTest, TakesAtMostTheRegionLimit) {
  const struct {
    size_t regions;
    bool read;
  } cases[] = {{AtlasFile::kMaxRegions, true}, {AtlasFile::kMaxRegions + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.regions);
    std::string text = "<atlas image=\"sheet.png\">\n";
    // Names must differ, since a duplicate name alone would reject the file; the regions may all
    // cover the same pixel.
    for (size_t i = 0; i < c.regions; ++i) {
      text += "<region name=\"r" + std::to_string(i) +
              "\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n";
    }
    folder_.write("many.xml", text + "</atlas>\n");
    EXPECT_EQ(AtlasFile::read("many.xml").has_value(), c.read);
  }
}

}  // namespace
}  // namespace engine
