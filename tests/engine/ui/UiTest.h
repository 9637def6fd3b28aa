// A fixture for the widget tests: a running scene, the ui fixtures on the search path, and
// touches sent through the engine's dispatcher in design coordinates.
#pragma once

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/io/FileReader.h"
#include "engine/ui/Widget.h"
#include "support/EngineTest.h"

namespace engine::testing {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FileReader::shared().setSearchPaths({std::string(VARNOK_TEST_FIXTURES) + "/ui"});
  }
  void TearDown() override {
    FileReader::shared().setSearchPaths({});
    EngineTest::TearDown();
  }

  // One finger: down at a point, then along to others, then up where it last was.
  void press(Vec2 at) {
    touch_ = Touch{};
    touch_.location = touch_.previousLocation = touch_.startLocation = at;
    Core::instance().events().dispatchTouchBegan(touch_);
  }
  void moveTo(Vec2 to) {
    touch_.previousLocation = touch_.location;
    touch_.location = to;
    Core::instance().events().dispatchTouchMoved(touch_);
  }
  void release() {
    touch_.previousLocation = touch_.location;
    Core::instance().events().dispatchTouchEnded(touch_);
  }
  void tap(Vec2 at) {
    press(at);
    release();
  }

  // Records the phases a widget hears.
  static Widget::TouchCallback recorder(std::vector<TouchPhase>& heard) {
    return [&heard](Widget&, TouchPhase phase) { heard.push_back(phase); };
  }

 private:
  Touch touch_;
};

}  // namespace engine::testing
