#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "engine/ui/LayoutLoader.h"

namespace engine {
namespace {

using testing::UiTest;

class SliderTest : public UiTest {};

TEST_F(SliderTest, TheFingerSetsThePercentAlongTheBarAndEachChangeIsReported) {
  // bar.png is 100 x 10; centred on (100, 100), the bar runs from x 50 to 150.
  RefPtr<Slider> slider = Slider::create();
  ASSERT_TRUE(slider);
  ASSERT_TRUE(slider->loadTexture("UI/Test/bar.png"));
  slider->setPosition(100, 100);
  scene_->addChild(slider);
  std::vector<float> heard;
  slider->setChangeCallback([&heard](Slider& s) { heard.push_back(s.percent()); });

  press({75, 100});
  moveTo({125, 300});  // off the bar sideways still slides
  moveTo({400, 100});  // past the end: full
  moveTo({400, 90});   // no change, nothing heard
  release();
  EXPECT_EQ(heard, (std::vector<float>{25, 75, 100}));

  // A touch beside the bar changes nothing; right to left counts from the right end.
  heard.clear();
  tap({100, 200});
  EXPECT_TRUE(heard.empty());
  slider->setDirection(BarDirection::RightToLeft);
  tap({140, 100});
  EXPECT_EQ(heard, (std::vector<float>{10}));
}

TEST_F(SliderTest, LayoutsMakeSlidersLikeBars) {
  RefPtr<Widget> root = LayoutLoader::loadFromString(
      R"(<layout version="1"><panel name="p" width="200" height="100">
           <slider name="s" image="UI/Test/bar.png" percent="40" direction="rightToLeft"/>
         </panel></layout>)",
      "slider.csb");
  ASSERT_TRUE(root);
  auto* slider = dynamic_cast<Slider*>(root->childByName("s"));
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->percent(), 40);
  EXPECT_EQ(slider->direction(), BarDirection::RightToLeft);
  EXPECT_TRUE(slider->isTouchEnabled());
}

}  // namespace
}  // namespace engine
