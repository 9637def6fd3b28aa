#include "Player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/backend/EventPump.h"
#include "engine/backend/Window.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Renderer.h"

namespace varnok {
namespace {

constexpr engine::Size kDesign{720, 480};

// The shared audio engine for one run: SDL's on the machine's device when asked for and there is
// one, else the null one. The SDL engine must go before SDL shuts down, so the run drops it.
struct SharedAudio {
  explicit SharedAudio(bool device) {
    if (!device) return;
    std::unique_ptr<engine::AudioEngine> audio = engine::SdlAudioEngine::create();
    if (audio) {
      engine::AudioEngine::setShared(std::move(audio));
    } else {
      std::fprintf(stderr, "varnok: no audio device; playing without sound\n");
    }
  }
  ~SharedAudio() { engine::AudioEngine::setShared(nullptr); }
  SharedAudio(const SharedAudio&) = delete;
  SharedAudio& operator=(const SharedAudio&) = delete;
};

}  // namespace

int Player::run(engine::Application& application) {
  if (options_.headless) {
    // Headless runs must never need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  engine::Core& core = engine::Core::instance();
  core.setDesignResolution(kDesign, engine::ResolutionPolicy::ExactFit);
  engine::FileReader::shared().setSearchPaths({options_.assets});
  engine::SettingsStore::setShared(engine::SettingsStore::open(options_.dataDir + "/settings.db"));
  if (options_.seed) engine::Random::shared().seed(*options_.seed);

  const int width = static_cast<int>(kDesign.width) * options_.scale;
  const int height = static_cast<int>(kDesign.height) * options_.scale;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Canvas> offscreen;
  engine::NullRenderer nothing;
  engine::Canvas* canvas = nullptr;
  if (!options_.headless) {
    window = engine::Window::open("Varnok", width, height);
    if (!window) {
      std::fprintf(stderr, "varnok: cannot open a window (is there a display? try --headless)\n");
      return 1;
    }
    canvas = &window->canvas();
  } else if (!options_.screenshot.empty()) {
    offscreen = engine::Canvas::createOffscreen(width, height);
    if (!offscreen) {
      std::fprintf(stderr, "varnok: cannot make an offscreen canvas\n");
      return 1;
    }
    canvas = offscreen.get();
  }
  core.setRenderer(canvas ? &canvas->renderer() : &nothing);
  core.setFrameSize(canvas ? canvas->outputSize() : engine::Size(width, height));
  std::unique_ptr<engine::EventPump> events =
      options_.headless ? nullptr : engine::EventPump::create();
  const SharedAudio audio(!options_.headless);

  if (!application.launched()) {
    std::fprintf(stderr, "varnok: the application did not start\n");
    return 1;
  }

  // Every frame advances by the frame interval, so a run of N frames is the same picture with
  // or without a window; the window's loop only waits to keep that pace.
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(core.frameInterval()));
  auto due = Clock::now();
  bool saved = options_.screenshot.empty();
  for (uint64_t frame = 0; !options_.frames || frame < *options_.frames; ++frame) {
    if (events) events->pump(&application);
    core.step(static_cast<float>(core.frameInterval()));
    const bool last = core.hasEnded() || (options_.frames && frame + 1 == *options_.frames);
    if (last && canvas && !saved) {
      saved = canvas->saveScreenshot(options_.screenshot);
      if (!saved) break;
      std::printf("varnok: wrote %s (%d x %d)\n", options_.screenshot.c_str(), width, height);
    }
    if (canvas) canvas->present();
    if (core.hasEnded()) break;
    if (window) {
      due += interval;
      const auto now = Clock::now();
      if (due > now) {
        std::this_thread::sleep_until(due);
      } else {
        due = now;  // fell behind: carry on from here rather than rushing to catch up
      }
    }
  }
  core.setRenderer(nullptr);
  if (!saved) {
    std::fprintf(stderr, "varnok: could not write the screenshot %s\n",
                 options_.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace varnok
