// desktop: StageShortcut, the developer's way past the stage map: it drives the game's
// application and, once start-up has reached the menu, enters one stage's battle.
#pragma once

#include <utility>
#include <vector>

#include "BattleSetUp.h"
#include "engine/core/Application.h"

namespace varnok {

class StageShortcut : public engine::Application {
 public:
  // `game` must outlive the shortcut. The battle gets the lanes and mine positions of the HUD's
  // layout and the placed units.
  StageShortcut(engine::Application& game, int stage, std::vector<UnitPlacement> placements = {})
      : game_(game), stage_(stage), placements_(std::move(placements)) {}
  StageShortcut(engine::Application&&, int, std::vector<UnitPlacement> = {}) = delete;
  ~StageShortcut() override;

  // Launches the game and watches every frame for the menu.
  bool launched() override;
  void enteredBackground() override { game_.enteredBackground(); }
  void enteredForeground() override { game_.enteredForeground(); }

  // True when start-up stopped on the logo or the stage has no battle to enter; the message is on
  // stderr and the loop ended.
  bool failed() const { return failed_; }

 private:
  void watch();
  // Gives up: the failure is recorded and the loop ends.
  void stop();

  engine::Application& game_;
  int stage_;
  std::vector<UnitPlacement> placements_;
  bool failed_ = false;
};

}  // namespace varnok
