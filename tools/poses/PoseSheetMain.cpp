// varnok_pose_sheet: draws the animations of skeletons into contact sheets, so that a person can
// look at every pose without playing the game.
//
//   varnok_pose_sheet [--scale K] [--columns N] ASSETS OUT_DIR FOLDER...
//
// FOLDER is a skeleton folder under ASSETS, such as Image/Enemy/Enemy1: its skeleton.xml and
// texture.xml are loaded under the folder's last name, and the armature of that name is drawn;
// a folder under Image/Unit/ holds "Unit" and that name (Image/Unit/Gun1 holds "UnitGun1").
// OUT_DIR/<name>.png gets one row per animation, in file order, from its first frame to its last in
// N even steps.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/armature/ArmatureFactory.h"
#include "engine/backend/Canvas.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kCellWidth = 200;
constexpr float kCellHeight = 240;
constexpr float kGround = 30;

struct Options {
  float scale = 1;
  int columns = 6;
  std::string assets;
  std::string out;
  std::vector<std::string> folders;
};

bool parse(int argc, char** argv, Options& options) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--scale" || arg == "--columns") && i + 1 < argc) {
      const double value = std::strtod(argv[++i], nullptr);
      if (!(value > 0)) return false;
      if (arg == "--scale") options.scale = static_cast<float>(value);
      if (arg == "--columns") options.columns = static_cast<int>(value);
    } else {
      rest.push_back(arg);
    }
  }
  if (rest.size() < 3) return false;
  options.assets = rest[0];
  options.out = rest[1];
  options.folders.assign(rest.begin() + 2, rest.end());
  return options.columns >= 2 && options.columns <= 24;
}

std::string lastName(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// The names of the armature's animations in file order.
std::vector<std::string> animationNames(const std::string& skeletonPath,
                                        const std::string& armatureName) {
  std::vector<std::string> names;
  tinyxml2::XMLDocument document;
  if (document.LoadFile(skeletonPath.c_str()) != tinyxml2::XML_SUCCESS) return names;
  for (const auto* armature = document.RootElement()->FirstChildElement("armature"); armature;
       armature = armature->NextSiblingElement("armature")) {
    const char* name = armature->Attribute("name");
    if (!name || armatureName != name) continue;
    for (const auto* animation = armature->FirstChildElement("animation"); animation;
         animation = animation->NextSiblingElement("animation")) {
      if (const char* animationName = animation->Attribute("name"))
        names.emplace_back(animationName);
    }
  }
  return names;
}

// Seconds one repetition lasts, found by playing it through.
double durationOf(const engine::Armature& prototype, const std::string& animation) {
  engine::RefPtr<engine::Armature> armature =
      engine::ArmatureFactory::shared().build(prototype.armatureName());
  if (!armature || !armature->play(animation, 1, 0)) return 0;
  constexpr float kTick = 1.0f / 240.0f;
  double seconds = 0;
  for (; armature->isPlaying() && seconds < 60; seconds += kTick) armature->update(kTick);
  return seconds;
}

bool drawSheet(const Options& options, const std::string& folder) {
  const std::string name = lastName(folder);
  engine::ArmatureFactory& factory = engine::ArmatureFactory::shared();
  if (!factory.loadData(name, folder + "/skeleton.xml", folder + "/texture.xml")) return false;
  const bool unit = folder.find("/Unit/") != std::string::npos;
  engine::RefPtr<engine::Armature> probe = factory.build(unit ? "Unit" + name : name, name);
  if (!probe) {
    std::fprintf(stderr, "%s: no armature\n", folder.c_str());
    return false;
  }
  const std::string armatureName = probe->armatureName();
  const std::vector<std::string> animations =
      animationNames(options.assets + "/" + folder + "/skeleton.xml", armatureName);
  if (animations.empty()) return false;

  const float width = kCellWidth * static_cast<float>(options.columns) * options.scale;
  const float height = kCellHeight * static_cast<float>(animations.size()) * options.scale;
  auto canvas = engine::Canvas::createOffscreen(static_cast<int>(width), static_cast<int>(height));
  if (!canvas) return false;
  engine::Core::reset();
  engine::Core& core = engine::Core::instance();
  core.setRenderer(&canvas->renderer());
  core.setFrameSize(canvas->outputSize());
  core.setDesignResolution({width, height}, engine::ResolutionPolicy::ExactFit);
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  scene->addChild(engine::LayerColor::create({206, 214, 222, 255}, {width, height}));
  for (size_t row = 0; row < animations.size(); ++row) {
    const float top = height - kCellHeight * options.scale * static_cast<float>(row);
    // A darker band for the ground line of the row.
    const double duration = durationOf(*probe, animations[row]);
    auto ground = engine::LayerColor::create({150, 162, 176, 255}, {width, 2});
    ground->setPosition(0, top - kCellHeight * options.scale + kGround * options.scale);
    scene->addChild(ground);
    for (int column = 0; column < options.columns; ++column) {
      engine::RefPtr<engine::Armature> armature = factory.build(armatureName, name);
      if (!armature || !armature->play(animations[row], 1, 0)) return false;
      armature->setScale(options.scale);
      armature->setPosition(kCellWidth * options.scale * (static_cast<float>(column) + 0.5f),
                            top - kCellHeight * options.scale + kGround * options.scale);
      scene->addChild(armature);
      // Even steps from the first frame to just before the end.
      const double share = static_cast<double>(column) / static_cast<double>(options.columns - 1);
      armature->update(static_cast<float>(share * duration * 0.999));
    }
  }
  core.runWithScene(scene);
  core.step(0);
  const std::string out = options.out + "/" + name + ".png";
  if (!canvas->saveScreenshot(out)) return false;
  std::printf("%s:", out.c_str());
  for (const std::string& animation : animations) std::printf(" %s", animation.c_str());
  std::printf("\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: varnok_pose_sheet [--scale K] [--columns N] ASSETS OUT_DIR FOLDER...\n");
    return 2;
  }
  engine::FileReader::shared().setSearchPaths({options.assets});
  int failures = 0;
  for (const std::string& folder : options.folders) {
    if (!drawSheet(options, folder)) {
      std::fprintf(stderr, "%s: cannot draw\n", folder.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
