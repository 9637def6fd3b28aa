#include "Player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesktopJava.h"
#include "RunJournal.h"
#include "StopSignals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/backend/EventPump.h"
#include "engine/backend/Window.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/io/FileReader.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"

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

// The stand-in Java side for one run. It goes before the process exits: its worker thread must
// not outlive the run.
struct SharedJava {
  explicit SharedJava(bool videoAvailable) {
    engine::JavaBridge::setShared(makeDesktopJava(videoAvailable));
  }
  ~SharedJava() { engine::JavaBridge::setShared(nullptr); }
  SharedJava(const SharedJava&) = delete;
  SharedJava& operator=(const SharedJava&) = delete;
};

// Where the frames are drawn: the window, an offscreen canvas when a headless run wants a
// screenshot, or nowhere (a null canvas). Nothing (and a message) when it cannot be made.
struct Output {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Canvas> offscreen;
  engine::Canvas* canvas = nullptr;
};

std::optional<Output> openOutput(const PlayerOptions& options, int width, int height) {
  Output output;
  if (!options.headless) {
    output.window = engine::Window::open("Varnok", width, height);
    if (!output.window) {
      std::fprintf(stderr, "varnok: cannot open a window (is there a display? try --headless)\n");
      return std::nullopt;
    }
    output.canvas = &output.window->canvas();
  } else if (!options.screenshot.empty()) {
    output.offscreen = engine::Canvas::createOffscreen(width, height);
    if (!output.offscreen) {
      std::fprintf(stderr, "varnok: cannot make an offscreen canvas\n");
      return std::nullopt;
    }
    output.canvas = output.offscreen.get();
  }
  return output;
}

// Keeps a window's loop at the frame rate; a run without a window does not wait.
class FramePacer {
 public:
  FramePacer(bool waits, double seconds)
      : waits_(waits),
        interval_(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
        due_(Clock::now()) {}

  void wait() {
    if (!waits_) return;
    due_ += interval_;
    const auto now = Clock::now();
    if (due_ > now) {
      std::this_thread::sleep_until(due_);
    } else {
      due_ = now;  // fell behind: carry on from here rather than rushing to catch up
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool waits_;
  Clock::duration interval_;
  Clock::time_point due_;
};

// The scripted touches of the frame, each down and up at once through the engine's dispatcher,
// as a mouse click would come.
void tapAt(const std::vector<ScriptedTap>& taps, uint64_t frame) {
  engine::EventDispatcher& events = engine::Core::instance().events();
  for (const ScriptedTap& tap : taps) {
    if (tap.frame != frame) continue;
    engine::Touch touch;
    touch.location = touch.previousLocation = touch.startLocation =
        engine::Vec2(static_cast<float>(tap.x), static_cast<float>(tap.y));
    events.dispatchTouchBegan(touch);
    events.dispatchTouchEnded(touch);
  }
}

// The settings store of the run: a replay's lives in memory, filled with the journal's values,
// so that playing it back never touches the stored progress. A resumed run takes up the stored
// one once its journal is played back: what the killed run stored is there already.
std::unique_ptr<engine::SettingsStore> openSettings(const std::string& dataDir,
                                                    const sJournal* replay) {
  if (!replay) return engine::SettingsStore::open(dataDir + "/settings.db");
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::openInMemory();
  for (const engine::SettingsEntry& entry : replay->save) store->setEntry(entry);
  return store;
}

// Gives the frame its input (the window's, the scripted taps, a replay's) and steps it; false
// when a replay reached another state than its journal.
bool stepFrame(uint64_t frame, engine::Application& application, engine::EventPump* events,
               RunJournal& journal, const std::vector<ScriptedTap>& taps) {
  journal.beforeFrame(frame);
  if (events && !journal.replaying(frame)) events->pump(&application);
  tapAt(taps, frame);
  engine::Core& core = engine::Core::instance();
  journal.deliver(frame, core.events());
  core.step(static_cast<float>(core.frameInterval()));
  return journal.afterFrame(frame);
}

// Whether the frame was one of a resumed run's journal, played back as fast as it goes with
// nothing drawn; after its last one the run takes up the stored progress.
bool playedBack(uint64_t frame, bool last, const PlayerOptions& options,
                const RunJournal& journal) {
  if (!options.resume || last || !journal.replaying(frame)) return false;
  if (!journal.replaying(frame + 1)) {
    engine::SettingsStore::setShared(openSettings(options.dataDir, nullptr));
  }
  return true;
}

}  // namespace

int Player::run(engine::Application& application) {
  // First, so that a signal during start-up also ends the run at the end of a frame.
  const StopSignals signals;
  if (options_.headless) {
    // Headless runs must never need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // SIGINT and SIGTERM are the run's own (StopSignals), not SDL's quit events.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  engine::Core& core = engine::Core::instance();
  core.setDesignResolution(kDesign, engine::ResolutionPolicy::ExactFit);
  // What --assets leaves out comes from the build's own assets.
  std::vector<std::string> searchPaths{options_.assets};
  if (options_.assets != VARNOK_DEFAULT_ASSETS) searchPaths.emplace_back(VARNOK_DEFAULT_ASSETS);
  engine::FileReader::shared().setSearchPaths(std::move(searchPaths));
  engine::SettingsStore::setShared(openSettings(options_.dataDir, replay_));
  RunJournal journal(options_, replay_);
  if (!journal.start(core.events())) return 1;
  const std::optional<uint64_t> frames = journal.frames();

  const int width = static_cast<int>(kDesign.width) * options_.scale;
  const int height = static_cast<int>(kDesign.height) * options_.scale;
  std::optional<Output> output = openOutput(options_, width, height);
  if (!output) return 1;
  engine::Canvas* canvas = output->canvas;
  // A headless run that takes no screenshot draws nothing: no renderer, no drawing walk.
  core.setRenderer(canvas ? &canvas->renderer() : nullptr);
  core.setFrameSize(canvas ? canvas->outputSize()
                           : engine::Size(static_cast<float>(width), static_cast<float>(height)));
  std::unique_ptr<engine::EventPump> events =
      options_.headless ? nullptr : engine::EventPump::create();
  const SharedAudio audio(!options_.headless);
  const SharedJava java(options_.video);

  if (!application.launched()) {
    std::fprintf(stderr, "varnok: the application did not start\n");
    return 1;
  }

  // Every frame advances by the frame interval, so a run of N frames is the same picture with
  // or without a window; the window's loop only waits to keep that pace.
  FramePacer pacer(output->window != nullptr, core.frameInterval() / options_.speed);
  bool saved = options_.screenshot.empty();
  for (uint64_t frame = 0; !frames || frame < *frames; ++frame) {
    const bool stepped = stepFrame(frame, application, events.get(), journal, options_.taps);
    const bool stopping = !stepped || core.hasEnded() || StopSignals::requested();
    const bool last = stopping || (frames && frame + 1 == *frames);
    if (playedBack(frame, last, options_, journal)) continue;
    if (last && canvas && !saved) {
      saved = canvas->saveScreenshot(options_.screenshot);
      if (!saved) break;
      std::printf("varnok: wrote %s (%d x %d)\n", options_.screenshot.c_str(), width, height);
    }
    if (canvas) canvas->present();
    if (stopping) break;
    pacer.wait();
  }
  journal.end();
  // Requests still under way end with the application, before the scenes and SDL go.
  engine::HttpClient::shared().shutdown();
  core.setRenderer(nullptr);
  // Closing the database folds its write-ahead log back in: no -wal or -shm file stays behind.
  engine::SettingsStore::setShared(nullptr);
  if (!saved) {
    std::fprintf(stderr, "varnok: could not write the screenshot %s\n",
                 options_.screenshot.c_str());
    return 1;
  }
  return journal.exitCode();
}

}  // namespace varnok
