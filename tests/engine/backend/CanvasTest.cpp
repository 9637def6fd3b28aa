// Pixel checks of real frames drawn by the software renderer into an offscreen canvas.
#include "engine/backend/Canvas.h"

#include <gtest/gtest.h>

#include "engine/io/FileReader.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "support/OffscreenTest.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

using namespace testing;

// Nodes are placed by design points, 720 x 480 with y up, and at() reads them back from the
// picture kept in frame_. After a change to the scene, frame_ must be reset or draw() called, or
// the checks read the old picture.
class CanvasTest : public OffscreenTest {
 protected:
  // A 20 x 10 image in quadrants: red top-left, green top-right, blue bottom-left, white
  // bottom-right.
  RefPtr<Sprite> quadrantSprite() {
    // Image rows run from the top down, so rows 0 to 4 are the upper half here, while in the scene
    // the upper half has the higher y.
    Image image(20, 10);
    image.fill(0, 0, 10, 5, kRed);
    image.fill(10, 0, 10, 5, kGreen);
    image.fill(0, 5, 10, 5, kBlue);
    image.fill(10, 5, 10, 5, kWhite);
    const std::string file = folder_.path("quadrants.png");
    // An EXPECT, because gtest's ASSERT macros cannot return from a function that has a result.
    // The callers assert on the returned sprite instead.
    EXPECT_TRUE(image.savePng(file));
    return Sprite::create(file);
  }

  TestFolder folder_;
};

TEST_F(CanvasTest, ColourLayerFillsItsRectangle) {
  RefPtr<LayerColor> layer = LayerColor::create(kRed, {200, 100});
  layer->setPosition(100, 50);
  scene_->addChild(layer);
  // The layer is placed by its lower left corner and spans x 100 to 300 and y 50 to 150. The
  // probes sit 2 units inside two opposite corners and 2 units outside each side, so rounding at
  // the edge cannot decide the result.
  EXPECT_TRUE(near(at({102, 52}), kRed));
  EXPECT_TRUE(near(at({298, 148}), kRed));
  EXPECT_TRUE(near(at({98, 100}), kBlack));
  EXPECT_TRUE(near(at({302, 100}), kBlack));
  EXPECT_TRUE(near(at({200, 152}), kBlack));
  EXPECT_TRUE(near(at({200, 48}), kBlack));
}

// Upright rectangles take a quicker way than the two triangles they are: the pixels must be the
// very same, blended, clipped, off the edge or between pixels.
TEST(Canvas, AnUprightFillGivesThePixelsOfItsTwoTriangles) {
  // Each case is a rectangle, the transform that carries it to the canvas and a colour. In
  // "scaled", x becomes 1.5x + 20 and y becomes 2y + 5, so the rectangle lands on 12.5 to 42.5
  // across and 9 to 25 up. "mirrored" turns x around, to 37.5 to 67.5, so its left and right edges
  // change places.
  const struct Case {
    const char* what;
    Rect rect;
    AffineTransform world;
    Color4B color;
    bool clipped;
  } cases[] = {
      {"opaque", {10, 10, 50, 30}, AffineTransform::identity(), {200, 40, 10, 255}, false},
      {"half transparent",
       {10, 10, 50, 30},
       AffineTransform::identity(),
       {20, 90, 250, 128},
       false},
      {"between pixels",
       {10.3f, 9.6f, 50.5f, 30.25f},
       {1, 0, 0, 1, 0.4f, 0.7f},
       {90, 90, 90, 77},
       false},
      {"scaled", {-5, 2, 20, 8}, {1.5f, 0, 0, 2, 20, 5}, {255, 255, 0, 200}, false},
      {"mirrored", {-5, 2, 20, 8}, {-1.5f, 0, 0, 2, 60, 5}, {255, 255, 0, 200}, false},
      {"edges a hair from whole pixels",
       {10.999f, 5.001f, 30.0005f, 20.4999f},
       {1, 0, 0, 1, 0.5f, 0.5f},
       {10, 200, 30, 140},
       false},
      {"under a pixel",
       {30.2f, 30.2f, 0.5f, 0.5f},
       AffineTransform::identity(),
       {255, 0, 0, 255},
       false},
      {"off the edge", {-20, 70, 80, 40}, AffineTransform::identity(), {0, 255, 0, 99}, false},
      {"clipped", {0, 0, 100, 80}, AffineTransform::identity(), {255, 0, 255, 160}, true},
  };
  // Opaque, and drawn over part of the canvas, so a half transparent fill is blended both over
  // this colour and over the bare background.
  const Color4B underlay{30, 60, 90, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // By the quick way, by triangles, and not at all.
    std::optional<Image> pictures[3];
    // Each way gets a canvas of its own, so nothing drawn one way can show in another's picture.
    for (int way = 0; way < 3; ++way) {
      std::unique_ptr<Canvas> canvas = Canvas::createOffscreen(100, 80);
      ASSERT_TRUE(canvas);
      Core::reset();
      // The design size equals the canvas size, so one unit is one pixel and the fractions in the
      // cases reach the renderer unscaled.
      Core::instance().setDesignResolution({100, 80}, ResolutionPolicy::ExactFit);
      Renderer& renderer = canvas->renderer();
      renderer.beginFrame();
      renderer.fillRect({20, 15, 40, 40}, AffineTransform::identity(), underlay);
      // Pushed after the underlay, which therefore stays whole. The clip of 25 to 55 by 20 to 53
      // cuts only the fill under test.
      if (c.clipped) renderer.pushClip({25, 20, 30, 33}, AffineTransform::identity());
      if (way == 0) {
        renderer.fillRect(c.rect, c.world, c.color);
      } else if (way == 1) {
        // Both triangles run the same way round and share the diagonal from the lowest to the
        // highest corner. If the pixels along it were drawn twice, a half transparent fill would
        // show a seam and the pictures would differ.
        const Vec2 corners[] = {{c.rect.minX(), c.rect.minY()}, {c.rect.maxX(), c.rect.minY()},
                                {c.rect.maxX(), c.rect.maxY()}, {c.rect.minX(), c.rect.minY()},
                                {c.rect.maxX(), c.rect.maxY()}, {c.rect.minX(), c.rect.maxY()}};
        renderer.drawTriangles(corners, 6, c.world, c.color);
      }
      if (c.clipped) renderer.popClip();
      renderer.endFrame();
      pictures[way] = canvas->readPixels();
      ASSERT_TRUE(pictures[way]);
    }
    // Compared exactly, without the tolerance of near(), so one pixel off by one step fails.
    EXPECT_EQ(pictures[0]->pixels(), pictures[1]->pixels());
    // A fill within one pixel covers no pixel's corner, either way.
    const bool shows = c.rect.size.width >= 1 && c.rect.size.height >= 1;
    // The third picture holds the underlay alone. Differing from it proves that the first two do
    // not agree merely by drawing nothing. The exception spans 30.2 to 30.7 on both axes, with no
    // whole number between.
    EXPECT_EQ(pictures[0]->pixels() != pictures[2]->pixels(), shows);
  }
}

TEST_F(CanvasTest, SpriteLandsWhereAnchorPositionScaleAndRotationPutIt) {
  struct Case {
    Vec2 anchor;
    float scale;
    float rotation;
    // Design points of the red, green, blue and white quadrants' centres.
    Vec2 red, green, blue, white;
  };
  // At scale 2 the image covers 40 x 20 about (360, 240), so red's centre lies 10 left and 5 up,
  // at (350, 245). A clockwise quarter turn takes an offset (x, y) to (y, -x): red's (-10, 5)
  // becomes (5, 10), which is (365, 250).
  const Case cases[] = {
      {{0.5f, 0.5f}, 1, 0, {355, 242.5f}, {365, 242.5f}, {355, 237.5f}, {365, 237.5f}},
      {{0, 0}, 1, 0, {365, 247.5f}, {375, 247.5f}, {365, 242.5f}, {375, 242.5f}},
      {{0.5f, 0.5f}, 2, 0, {350, 245}, {370, 245}, {350, 235}, {370, 235}},
      // A quarter turn clockwise: the image's top now faces right.
      {{0.5f, 0.5f}, 2, 90, {365, 250}, {365, 230}, {355, 250}, {355, 230}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << ", scale " << c.scale
                                      << ", rotation " << c.rotation);
    RefPtr<Sprite> sprite = quadrantSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->contentSize(), Size(20, 10));
    sprite->setAnchorPoint(c.anchor);
    sprite->setScale(c.scale);
    sprite->setRotation(c.rotation);
    sprite->setPosition(360, 240);
    scene_->addChild(sprite);
    // Without this, at() would read the picture of the case before.
    frame_.reset();
    EXPECT_TRUE(near(at(c.red), kRed));
    EXPECT_TRUE(near(at(c.green), kGreen));
    EXPECT_TRUE(near(at(c.blue), kBlue));
    EXPECT_TRUE(near(at(c.white), kWhite));
    // The next case adds a sprite at the same position, and this one would still be drawn with it.
    sprite->removeFromParent();
  }
}

TEST_F(CanvasTest, AnEmptySpriteDrawsOnlyOnceItGetsATexture) {
  RefPtr<Sprite> sprite = Sprite::create();
  ASSERT_TRUE(sprite);
  sprite->setPosition(360, 240);
  scene_->addChild(sprite);
  draw();
  // The rectangle is the whole design area, so a count of 0 means that nothing was drawn anywhere.
  EXPECT_EQ(drawnAround({0, 0, 720, 480}).inside, 0);

  RefPtr<Sprite> source = quadrantSprite();
  ASSERT_TRUE(source);
  // The source sprite never joins the scene, so what shows comes from the first sprite alone.
  // Setting the texture also gives that sprite the texture's size.
  sprite->setTexture(RefPtr<Texture>(source->texture()));
  EXPECT_EQ(sprite->contentSize(), Size(20, 10));
  frame_.reset();
  EXPECT_TRUE(near(at({355, 242.5f}), kRed));
  EXPECT_TRUE(near(at({365, 237.5f}), kWhite));

  // A null texture is allowed and makes the sprite draw nothing again, though it stays in the
  // scene.
  sprite->setTexture(nullptr);
  EXPECT_EQ(sprite->texture(), nullptr);
  draw();
  EXPECT_EQ(drawnAround({0, 0, 720, 480}).inside, 0);
}

TEST_F(CanvasTest, ZOrderDecidesThePixel) {
  RefPtr<LayerColor> red = LayerColor::create(kRed, {100, 100});
  RefPtr<LayerColor> blue = LayerColor::create(kBlue, {100, 100});
  // Red is added first but has the higher z, so the order of adding alone would give blue here.
  scene_->addChild(red, 1);
  scene_->addChild(blue, 0);
  EXPECT_TRUE(near(at({50, 50}), kRed));
  blue->setLocalZOrder(2);
  frame_.reset();
  EXPECT_TRUE(near(at({50, 50}), kBlue));
  // A child with negative z goes under its parent.
  RefPtr<LayerColor> under = LayerColor::create(kGreen, {100, 100});
  // The child covers the same square as its parent, so if it were drawn after it the pixel would
  // be green.
  blue->addChild(under, -1);
  frame_.reset();
  EXPECT_TRUE(near(at({50, 50}), kBlue));
}

TEST_F(CanvasTest, OpacityAndTintModulate) {
  Image white(10, 10);
  white.fill(0, 0, 10, 10, kWhite);
  // Added to the cache under a plain name, which Sprite::create() then finds without a file.
  ASSERT_TRUE(TextureCache::shared().add("white", white));
  RefPtr<Sprite> tinted = Sprite::create("white");
  tinted->setColor({0, 255, 0});
  tinted->setPosition(100, 100);
  RefPtr<Sprite> faded = Sprite::create("white");
  faded->setOpacity(128);
  faded->setPosition(200, 100);
  RefPtr<LayerColor> layer = LayerColor::create({255, 0, 0, 255}, {10, 10});
  layer->setOpacity(64);
  layer->setPosition(300, 100);
  scene_->addChild(tinted);
  scene_->addChild(faded);
  scene_->addChild(layer);
  // White times the tint leaves green. Over black, opacity 128 turns 255 into 128 and opacity 64
  // turns it into 64, while the picture itself stays opaque. The layer is probed at (305, 105)
  // because its position is a corner, not its centre.
  EXPECT_TRUE(near(at({100, 100}), kGreen));
  EXPECT_TRUE(near(at({200, 100}), {128, 128, 128, 255}));
  EXPECT_TRUE(near(at({305, 105}), {64, 0, 0, 255}));
}

TEST_F(CanvasTest, DrawNodeFillsRectanglesAndCircles) {
  RefPtr<DrawNode> shapes = DrawNode::create();
  shapes->drawSolidRect({10, 10}, {50, 30}, Color4F{0, 0, 1, 1});
  shapes->drawSolidCircle({200, 200}, 40, 32, Color4F{1, 0, 0, 1});
  scene_->addChild(shapes);
  EXPECT_TRUE(near(at({30, 20}), kBlue));
  // The points lie 35 and 45 from the centre of a circle of radius 40. The one at (229, 229) is
  // about 41 away: outside the circle, but inside the square around it.
  EXPECT_TRUE(near(at({200, 235}), kRed));
  EXPECT_TRUE(near(at({200, 245}), kBlack));
  EXPECT_TRUE(near(at({229, 229}), kBlack));
  shapes->clear();
  frame_.reset();
  EXPECT_TRUE(near(at({200, 200}), kBlack));
}

TEST_F(CanvasTest, LabelDrawsInsideItsBox) {
  RefPtr<Label> label = Label::create("Wave 3", kDejaVuSans, 32);
  ASSERT_TRUE(label);
  // The outline is drawn too, so it also has to fit in the box for the count outside to be 0.
  label->enableOutline({0, 0, 255, 255}, 2);
  label->setPosition(360, 240);
  scene_->addChild(label);
  draw();
  const Drawn drawn = drawnAround(label->boundingBox());
  EXPECT_GT(drawn.inside, 100);
  EXPECT_EQ(drawn.outside, 0);
}

// Drawn at the design size and stretched by exact fit, where y flips and the axes scale apart.
TEST_F(CanvasTest, ClipsNestAsTheIntersectionOfTheirBounds) {
  const AffineTransform identity = AffineTransform::identity();
  // The fills are larger than the clips, so the shape that shows is that of the clip.
  const Rect screen{0, 0, 720, 480};
  constexpr float kHalfTurn = 0.70710678f;
  // A 20 x 20 square turned 45 degrees about (500, 300): its bounds reach 14.1 from there.
  const AffineTransform turned{kHalfTurn, kHalfTurn, -kHalfTurn, kHalfTurn, 500, 300};
  // The first two clips share x 250 to 300 and y 100 to 150, which turns red. With the inner one
  // popped, blue covers the outer clip up to y 125. (512, 312) lies outside the turned square but
  // within its bounds, so it is white.
  const struct {
    Vec2 at;
    Color4B color;
  } cases[] = {
      {{275, 140}, kRed},   {{275, 110}, kBlue},  {{150, 110}, kBlue},  {{150, 140}, kBlack},
      {{350, 140}, kBlack}, {{275, 160}, kBlack}, {{400, 110}, kBlack}, {{525, 25}, kBlack},
      {{512, 312}, kWhite}, {{488, 288}, kWhite}, {{516, 300}, kBlack}, {{500, 284}, kBlack},
      {{25, 25}, kGreen},   {{60, 25}, kBlack},   {{298, 198}, kBlack}, {{102, 102}, kBlue},
  };
  for (const Size output : {Size(720, 480), Size(360, 960)}) {
    SCOPED_TRACE(::testing::Message() << output.width << " x " << output.height);
    open(static_cast<int>(output.width), static_cast<int>(output.height));
    // This drives the renderer directly, without the scene, so the order of pushes, pops and fills
    // is exactly the one written here.
    Renderer& renderer = canvas_->renderer();
    renderer.beginFrame();
    renderer.pushClip({100, 100, 200, 100}, identity);
    renderer.pushClip({250, 50, 200, 100}, identity);
    renderer.fillRect(screen, identity, kRed);
    renderer.popClip();
    renderer.fillRect({0, 0, 720, 125}, identity, kBlue);
    // Clips that do not meet leave nothing.
    renderer.pushClip({500, 0, 50, 50}, identity);
    renderer.fillRect(screen, identity, kGreen);
    renderer.popClip();
    renderer.popClip();
    renderer.pushClip({-10, -10, 20, 20}, turned);
    renderer.fillRect(screen, identity, kWhite);
    renderer.popClip();
    renderer.fillRect({0, 0, 50, 50}, identity, kGreen);
    renderer.endFrame();
    // Stored in frame_ so that at() reads this picture instead of one of the scene.
    frame_ = canvas_->readPixels();
    ASSERT_TRUE(frame_);
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
      EXPECT_TRUE(near(at(c.at), c.color));
    }
  }
  // A clip left unpaired ends with its frame.
  canvas_->renderer().pushClip({0, 0, 10, 10}, identity);
  // A layer without a size covers the design area. Had the small clip carried over into this
  // frame, (600, 400) would be black.
  scene_->addChild(LayerColor::create(kBlue));
  draw();
  EXPECT_TRUE(near(at({600, 400}), kBlue));
}

TEST_F(CanvasTest, ExactFitStretchesEachAxisOnItsOwn) {
  // Half the design's width and twice its height, so x is halved and y doubled.
  open(360, 960);
  RefPtr<LayerColor> layer = LayerColor::create(kRed, {360, 240});
  layer->setPosition(360, 0);
  scene_->addChild(layer);
  draw();
  // The design's right half, lower half: pixels 180..359 across, 480..959 down.
  EXPECT_TRUE(near(frame_->pixel(182, 482), kRed));
  // pixel() takes output pixels counted from the top, unlike at(), which takes design points.
  EXPECT_TRUE(near(frame_->pixel(357, 957), kRed));
  EXPECT_TRUE(near(frame_->pixel(177, 700), kBlack));
  EXPECT_TRUE(near(frame_->pixel(270, 477), kBlack));
}

TEST_F(CanvasTest, ScreenshotWritesThePng) {
  scene_->addChild(LayerColor::create(kBlue));
  draw();
  const std::string file = folder_.path("shot.png");
  ASSERT_TRUE(canvas_->saveScreenshot(file));
  // Read back from disk and decoded, so the check covers the file as written and not the canvas it
  // came from.
  const auto bytes = FileReader::shared().readBytes(file);
  ASSERT_TRUE(bytes);
  const std::optional<Image> shot = Image::decode(*bytes);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 720);
  EXPECT_EQ(shot->height(), 480);
  EXPECT_TRUE(near(shot->pixel(10, 10), kBlue));
  // A folder that does not exist is reported as a failure and is not created.
  EXPECT_FALSE(canvas_->saveScreenshot(folder_.path("missing/folder/shot.png")));
}

}  // namespace
}  // namespace engine
