// desktop: the engine demo that `varnok --demo` plays instead of the game: sprites
// moved by actions, a frame animation that announces its steps, labels, a button that answers
// touches, colour layers and shapes, so that every drawing and input path of the backend runs.
#pragma once

#include <string>

#include "engine/core/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace varnok {

class DemoApplication : public engine::Application {
 public:
  // `artFolder` holds DemoArt's files; `fontFile` a TrueType font.
  DemoApplication(std::string artFolder, std::string fontFile)
      : artFolder_(std::move(artFolder)), fontFile_(std::move(fontFile)) {}

  bool launched() override;
  void enteredBackground() override;
  void enteredForeground() override;

 private:
  bool addBackdrop(engine::Scene& scene);
  bool addWalker(engine::Scene& scene);
  bool addButton(engine::Scene& scene);
  void listenForBack(engine::Scene& scene);

  std::string artFolder_;
  std::string fontFile_;
  engine::RefPtr<engine::Label> steps_;
  engine::RefPtr<engine::Label> taps_;
  int stepCount_ = 0;
  int tapCount_ = 0;
};

}  // namespace varnok
