// A fixture for pixel checks: the engine fixture drawing real frames with the software renderer
// into an offscreen canvas of the design size, read back after each frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/backend/Canvas.h"
#include "engine/scene/TextureCache.h"
#include "support/EngineTest.h"

namespace engine::testing {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// From fonts-dejavu-core.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Channels within a rounding step of each other.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected) {
  const auto off = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > 3; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
    return ::testing::AssertionFailure()
           << "got (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
           << "), want (" << int{expected.r} << ", " << int{expected.g} << ", " << int{expected.b}
           << ")";
  }
  return ::testing::AssertionSuccess();
}

class OffscreenTest : public EngineTest {
 protected:
  // Pixels other than the black background, by where their centres lie.
  struct Drawn {
    int inside = 0;
    int outside = 0;
    // Of those inside, the ones near the colour asked about.
    int inked = 0;
  };

  void SetUp() override {
    EngineTest::SetUp();
    open(720, 480);
  }
  void TearDown() override {
    Core::instance().setRenderer(nullptr);
    TextureCache::shared().removeAll();
    EngineTest::TearDown();
  }

  void open(int width, int height) {
    canvas_ = Canvas::createOffscreen(width, height);
    ASSERT_TRUE(canvas_);
    Core::instance().setRenderer(&canvas_->renderer());
    Core::instance().setFrameSize(canvas_->outputSize());
  }

  // The colour at a design point, after drawing one frame.
  Color4B at(Vec2 design) {
    if (!frame_) draw();
    const Size frame = canvas_->outputSize(), size = Core::instance().designSize();
    return frame_->pixel(static_cast<int>(design.x * frame.width / size.width),
                         static_cast<int>(frame.height - design.y * frame.height / size.height));
  }
  void draw() {
    step();
    frame_ = canvas_->readPixels();
    ASSERT_TRUE(frame_);
  }

  // Counts over the last frame, `box` in design units.
  Drawn drawnAround(const Rect& box, Color4B ink = kWhite) const {
    const Size frame = canvas_->outputSize(), size = Core::instance().designSize();
    Drawn drawn;
    for (int y = 0; y < frame_->height(); ++y) {
      for (int x = 0; x < frame_->width(); ++x) {
        if (frame_->pixel(x, y) == kBlack) continue;
        const Vec2 design{
            (static_cast<float>(x) + 0.5f) * size.width / frame.width,
            size.height - (static_cast<float>(y) + 0.5f) * size.height / frame.height};
        if (!box.contains(design)) {
          ++drawn.outside;
          continue;
        }
        ++drawn.inside;
        if (near(frame_->pixel(x, y), ink)) ++drawn.inked;
      }
    }
    return drawn;
  }

  std::unique_ptr<Canvas> canvas_;
  std::optional<Image> frame_;
};

}  // namespace engine::testing
