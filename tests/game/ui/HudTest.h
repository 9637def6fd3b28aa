// A fixture for the battle HUD: a battle of tests/fixtures/hud (two open unit lines, a closed
// lane in stage 1, the kinds' records), touched through the engine's real touch dispatch in
// design coordinates.
#pragma once

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "game/battle/BattleTest.h"
#include "ui/BattleWnd.h"

namespace hud_test {

// Stages of tests/fixtures/hud/Config/StageConfig.xml.
constexpr int kStage = 0;            // 120 to spend
constexpr int kStageClosedLane = 1;  // 500 to spend, lane 2 closed
// Units of tests/fixtures/hud/Config/UnitConfig.xml.
constexpr int kGuard = 1;           // card 0: 50, cooling 2 s
constexpr int kMarksman = 2;        // card 1: 100, cooling 4 s, magazine 2
constexpr int kGuardNextLevel = 3;  // card 0 after its upgrade: 60
constexpr int kSecond = 60;         // frames

class HudTest : public battle_test::BattleTest {
 protected:
  std::vector<std::string> SearchPaths() const override {
    const std::string fixtures = VARNOK_TEST_FIXTURES;
    return {fixtures + "/hud", fixtures + "/battle", VARNOK_TEST_ASSETS};
  }

  // The battle's HUD; fails the test when the UI layer shows none.
  BattleWnd& hud() {
    for (const engine::RefPtr<engine::Node>& child : battle().GetLayer(3)->children()) {
      if (auto* wnd = dynamic_cast<BattleWnd*>(child.get())) return *wnd;
    }
    ADD_FAILURE() << "no BattleWnd on the UI layer";
    static engine::RefPtr<BattleWnd> none = BattleWnd::create();
    return *none;
  }

  // A finger down and up at the design point.
  static void Tap(engine::Vec2 point) {
    engine::Touch touch;
    touch.id = 1;
    touch.location = touch.previousLocation = touch.startLocation = point;
    engine::EventDispatcher& events = engine::Core::instance().events();
    events.dispatchTouchBegan(touch);
    events.dispatchTouchEnded(touch);
  }
  static engine::Vec2 Centre(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // The widget of that name in the HUD, or among the unit positions in the battle's layer 0.
  engine::Node& Widget(const std::string& name) {
    engine::Node* node = WndBase::GetWidgetByName(&hud(), name);
    if (node == nullptr) node = WndBase::GetWidgetByName(battle().GetLayer(0), name);
    if (node == nullptr) {
      ADD_FAILURE() << "no widget " << name;
      return hud();
    }
    return *node;
  }
  void TapCard(int card) { Tap(Centre(*hud().GetCards().at(static_cast<size_t>(card)).item)); }
  void TapPosition(int position) { Tap(Centre(Widget("unitPos" + std::to_string(position)))); }
  void TapWidget(const std::string& name) { Tap(Centre(Widget(name))); }
  bool MarkShown(int position) {
    engine::Node* mark =
        WndBase::GetWidgetByName(&Widget("unitPos" + std::to_string(position)), "img");
    return mark != nullptr && mark->isVisible();
  }
  Unit* UnitOn(int position) { return hud().GetUnit(position / 4, position % 4); }

  // The texts of the floating notices on the canvas.
  std::vector<std::string> Notices() {
    std::vector<std::string> texts;
    for (const engine::RefPtr<engine::Node>& child : battle().GetLayer(3)->children()) {
      if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.push_back(label->string());
    }
    return texts;
  }
  std::string TextOf(const std::string& name) {
    auto* text = dynamic_cast<engine::Text*>(&Widget(name));
    return text != nullptr ? text->string() : std::string("<not a text>");
  }
};

}  // namespace hud_test
