// desktop: Player, the host: sets up the engine for the options, launches the application and
// runs the frame loop in a window or headless. Before the game it can ask whether to take up a
// killed run, in the game's own resume window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "PlayerOptions.h"
#include "StopSignals.h"
#include "engine/core/Application.h"
#include "journal/Journal.h"

namespace engine {
class Canvas;
class EventPump;
class Window;
}  // namespace engine

namespace varnok {

class Player {
 public:
  enum class ResumeAnswer {
    Resume,
    Decline,
    // Nobody answered: the window closed, a stop signal came or the frames ran out.
    Unanswered,
    // The output or the window could not be made (the reason is on stderr).
    Failed,
  };

  // With a journal, the run plays it back (not owned; it must outlive the run).
  explicit Player(PlayerOptions options, const sJournal* replay = nullptr);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Shows the resume window until it is answered. Its frames count among the run's (--frames,
  // --tap), but are not the game's: the engine starts afresh after an answer. Unanswered, the
  // screenshot asked for is of the window.
  ResumeAnswer offerResume();
  // The options and journal of the run that follows the offer; the output stays as it is.
  void takeUp(PlayerOptions options, const sJournal* replay);
  // The process's exit code: 0 when the loop ran to its end, 1 when something failed, 3 when a
  // replay reached another state than its journal recorded.
  int run(engine::Application& application);

 private:
  struct Output;
  struct SharedServices;
  class FramePacer;

  // Sets up the engine and the output once; false with the reason on stderr.
  bool open();
  ResumeAnswer askResume();
  // Draws the frame, and writes the screenshot after the last one; false when that fails.
  bool show(bool last);
  // Ends the run: the HTTP client, the renderer and the settings store close; the exit code.
  int close(int code);

  PlayerOptions options_;
  const sJournal* replay_;
  // First, so that a signal during start-up also ends the run at the end of a frame.
  StopSignals signals_;
  std::unique_ptr<Output> output_;
  std::unique_ptr<engine::EventPump> events_;
  std::unique_ptr<SharedServices> services_;
  std::unique_ptr<FramePacer> pacer_;
  // Frames of the run so far, the offer's included.
  uint64_t frame_ = 0;
  bool screenshotSaved_ = false;
};

}  // namespace varnok
