// desktop: Player, the host: sets up the engine for the options, launches the application and
// runs the frame loop in a window or headless.
#pragma once

#include "PlayerOptions.h"
#include "engine/core/Application.h"

namespace varnok {

class Player {
 public:
  explicit Player(PlayerOptions options) : options_(std::move(options)) {}
  // The process's exit code: 0 when the loop ran to its end, 1 when something failed.
  int run(engine::Application& application);

 private:
  PlayerOptions options_;
};

}  // namespace varnok
