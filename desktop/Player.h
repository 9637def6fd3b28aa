// desktop: Player, the host: sets up the engine for the options, launches the application and
// runs the frame loop in a window or headless.
#pragma once

#include "PlayerOptions.h"
#include "engine/core/Application.h"
#include "journal/Journal.h"

namespace varnok {

class Player {
 public:
  // With a journal, the run plays it back (not owned; it must outlive the run).
  explicit Player(PlayerOptions options, const sJournal* replay = nullptr)
      : options_(std::move(options)), replay_(replay) {}
  // The process's exit code: 0 when the loop ran to its end, 1 when something failed, 3 when a
  // replay reached another state than its journal recorded.
  int run(engine::Application& application);

 private:
  PlayerOptions options_;
  const sJournal* replay_;
};

}  // namespace varnok
