// The shipped pictures where they must fit together: the stage map's pages side by side, the
// battle backgrounds under the HUD, the unit positions on every ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "content/ContentTest.h"
#include "engine/scene/Image.h"

namespace {

std::optional<engine::Image> ReadImage(const std::string& file) {
  const auto bytes = engine::FileReader::shared().readBytes(content::kAssets + "/" + file);
  return bytes ? engine::Image::decode(*bytes) : std::nullopt;
}

int Distance(engine::Color4B a, engine::Color4B b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(ArtContent, TheStageMapPagesMeetWithoutASeam) {
  for (int page = 1; page < 4; ++page) {
    SCOPED_TRACE(page);
    const auto left = ReadImage("UI/MainWnd/map" + std::to_string(page) + ".png");
    const auto right = ReadImage("UI/MainWnd/map" + std::to_string(page + 1) + ".png");
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->height(), right->height());
    // The last column of a page against the first of the next, row by row.
    long total = 0;
    for (int y = 0; y < left->height(); ++y) {
      total += Distance(left->pixel(left->width() - 1, y), right->pixel(0, y));
    }
    EXPECT_LE(total / left->height(), 8) << "mean colour step across the seam";
  }
}

// The fence at the battle's left edge belongs to the field: under it, the strip beneath the unit
// cards (from y 350 of the picture down) looks at the left edge as it does further in.
TEST(ArtContent, TheFenceStopsAboveTheStripUnderTheCards) {
  for (const char* ground : {"meadow", "dusk", "snow", "desert"}) {
    SCOPED_TRACE(ground);
    const auto image = ReadImage(std::string("Image/Bg/") + ground + ".png");
    ASSERT_TRUE(image);
    int worst = 0;
    for (int y = 353; y < image->height(); ++y) {
      for (int x = 0; x < 20; ++x) {
        worst = std::max(worst, Distance(image->pixel(x, y), image->pixel(60, y)));
      }
    }
    EXPECT_LE(worst, 4);
  }
}

// A unit position shades the ground it lies on rather than painting one of its own.
TEST(ArtContent, TheUnitPositionHasNoHueOfItsOwn) {
  const auto mark = ReadImage("UI/BattleWnd/unitPos.png");
  ASSERT_TRUE(mark);
  const engine::Color4B centre = mark->pixel(mark->width() / 2, mark->height() * 2 / 3);
  EXPECT_GT(centre.a, 0);
  EXPECT_LE(std::max({centre.r, centre.g, centre.b}) - std::min({centre.r, centre.g, centre.b}),
            16);
}

}  // namespace
