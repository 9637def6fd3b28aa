// core: Application, the hooks through which the host (desktop player or phone) tells the game
// that it has started and that it went to or came back from the background.
#pragma once

namespace engine {

class Application {
 public:
  Application() = default;
  virtual ~Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Once, after the engine is set up and before the first frame: the game builds its first
  // scene. False ends the host with a failure.
  virtual bool launched() = 0;
  // The window lost focus or the app was hidden: pause what must not run unseen.
  virtual void enteredBackground() {}
  // The window or app is back in front.
  virtual void enteredForeground() {}
};

}  // namespace engine
