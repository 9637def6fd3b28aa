// A host of the installed library: starts the game without a window or sound on the installed
// assets, keeps its settings in the folder given as the first argument, asks the remote
// configuration of 127.0.0.1 on the port given as the optional second one (instead of the build's
// server), and runs frames until the menu is up. Exit code 0 when it got there, 1 when it did
// not, 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppInit.h"
#include "app/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Renderer.h"

namespace {

constexpr int kMaxFrames = 120;

// Frames until the menu runs; 0 when it never came.
int FramesToMenu(engine::Core& core) {
  for (int frame = 1; frame <= kMaxFrames; ++frame) {
    core.step(static_cast<float>(core.frameInterval()));
    if (dynamic_cast<MainScene*>(core.runningScene()) != nullptr) return frame;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: varnok_host DATA_DIR [CONFIG_PORT]\n");
    return 2;
  }
  if (argc == 3) {
    char* end = nullptr;
    const long port = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || port > 65535 ||
        !VarnokSetConfigPort(static_cast<int>(port))) {
      std::fprintf(stderr,
                   "varnok_host: CONFIG_PORT takes a port number from 1 to 65535, not '%s'\n",
                   argv[2]);
      return 2;
    }
  }
  engine::Core& core = engine::Core::instance();
  core.setDesignResolution({720, 480}, engine::ResolutionPolicy::ExactFit);
  core.setFrameSize({720, 480});
  engine::NullRenderer nowhere;
  core.setRenderer(&nowhere);
  engine::FileReader::shared().setSearchPaths({VARNOK_HOST_ASSETS});
  engine::SettingsStore::setShared(
      engine::SettingsStore::open(std::string(argv[1]) + "/settings.db"));

  engine::Application* app = VarnokAppInit();
  if (!app->launched()) {
    std::fprintf(stderr, "varnok_host: the game did not launch\n");
    return 1;
  }
  const int frames = FramesToMenu(core);
  // The remote flags' request may still be under way: it ends before the game does.
  engine::HttpClient::shared().shutdown();
  core.setRenderer(nullptr);
  if (frames == 0) {
    std::fprintf(stderr, "varnok_host: no menu after %d frames (assets %s)\n", kMaxFrames,
                 VARNOK_HOST_ASSETS);
    return 1;
  }
  std::printf("varnok_host: the menu is up after %d frames\n", frames);
  return 0;
}
