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
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/backend/Canvas.h"
#include "engine/backend/EventPump.h"
#include "engine/backend/Window.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/io/FileReader.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/TextureCache.h"
#include "journal/ResumeOffer.h"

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
// one once its journal is played back: what the killed run stored is there already. A scratch
// folder goes with the run, so its store need not wait for the disk at each commit.
std::unique_ptr<engine::SettingsStore> openSettings(const PlayerOptions& options,
                                                    const sJournal* replay) {
  if (!replay) {
    using Commits = engine::SettingsStore::Commits;
    return engine::SettingsStore::open(
        options.dataDir + "/settings.db", engine::SettingsStore::kDefaultLockWaitMs,
        options.scratchDataDir ? Commits::Unsynced : Commits::Synced);
  }
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::openInMemory();
  for (const engine::SettingsEntry& entry : replay->save) store->setEntry(entry);
  return store;
}

// The engine's frame set-up for the output: design resolution, renderer and frame size.
void setUpCore(engine::Canvas* canvas, int width, int height) {
  engine::Core& core = engine::Core::instance();
  core.setDesignResolution(kDesign, engine::ResolutionPolicy::ExactFit);
  // A headless run that takes no screenshot draws nothing: no renderer, no drawing walk, and no
  // picture's pixels decoded.
  core.setRenderer(canvas ? &canvas->renderer() : nullptr);
  engine::TextureCache::shared().setDecodesAhead(canvas != nullptr);
  core.setFrameSize(canvas ? canvas->outputSize()
                           : engine::Size(static_cast<float>(width), static_cast<float>(height)));
}

}  // namespace

struct Player::Output {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Canvas> offscreen;
  engine::Canvas* canvas = nullptr;
  int width = 0;
  int height = 0;
};

struct Player::SharedServices {
  SharedServices(bool audioDevice, bool video) : audio(audioDevice), java(video) {}
  SharedAudio audio;
  SharedJava java;
};

// Keeps a window's loop at the frame rate; a run without a window does not wait.
class Player::FramePacer {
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

namespace {

// Gives the frame its input (the window's, the scripted taps, a replay's) and steps it; false
// when a replay reached another state than its journal. `frame` is the journal's, `runFrame`
// the run's (the scripted taps').
bool stepFrame(uint64_t frame, uint64_t runFrame, engine::Application& application,
               engine::EventPump* events, RunJournal& journal,
               const std::vector<ScriptedTap>& taps) {
  journal.beforeFrame(frame);
  if (!journal.replaying(frame)) {
    if (events) events->pump(&application);
    tapAt(taps, runFrame);
  }
  engine::Core& core = engine::Core::instance();
  journal.deliver(frame, core.events());
  core.step(static_cast<float>(core.frameInterval()));
  return journal.afterFrame(frame);
}

}  // namespace

Player::Player(PlayerOptions options, const sJournal* replay)
    : options_(std::move(options)),
      replay_(replay),
      screenshotSaved_(options_.screenshot.empty()) {}

Player::~Player() {
  // The canvas goes with the output: the engine must not draw into it after.
  engine::Core::instance().setRenderer(nullptr);
}

bool Player::open() {
  if (output_) return true;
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

  auto output = std::make_unique<Output>();
  output->width = static_cast<int>(kDesign.width) * options_.scale;
  output->height = static_cast<int>(kDesign.height) * options_.scale;
  if (!options_.headless) {
    output->window = engine::Window::open("Varnok", output->width, output->height);
    if (!output->window) {
      std::fprintf(stderr, "varnok: cannot open a window (is there a display? try --headless)\n");
      return false;
    }
    output->canvas = &output->window->canvas();
  } else if (!options_.screenshot.empty()) {
    output->offscreen = engine::Canvas::createOffscreen(output->width, output->height);
    if (!output->offscreen) {
      std::fprintf(stderr, "varnok: cannot make an offscreen canvas\n");
      return false;
    }
    output->canvas = output->offscreen.get();
  }
  setUpCore(output->canvas, output->width, output->height);
  output_ = std::move(output);
  if (!options_.headless) events_ = engine::EventPump::create();
  services_ = std::make_unique<SharedServices>(!options_.headless, options_.video);
  pacer_ = std::make_unique<FramePacer>(output_->window != nullptr,
                                        core.frameInterval() / options_.speed);
  return true;
}

bool Player::show(bool last) {
  engine::Canvas* canvas = output_->canvas;
  if (last && canvas && !screenshotSaved_) {
    screenshotSaved_ = canvas->saveScreenshot(options_.screenshot);
    if (!screenshotSaved_) return false;
    std::printf("varnok: wrote %s (%d x %d)\n", options_.screenshot.c_str(), output_->width,
                output_->height);
  }
  if (canvas) canvas->present();
  return true;
}

Player::ResumeAnswer Player::offerResume() {
  if (!open()) return ResumeAnswer::Failed;
  const ResumeAnswer answer = askResume();
  if (answer == ResumeAnswer::Resume || answer == ResumeAnswer::Decline) {
    // The game starts on an engine as a fresh process has it: nothing of the offer stays behind.
    engine::Core::reset();
    setUpCore(output_->canvas, output_->width, output_->height);
  }
  return answer;
}

Player::ResumeAnswer Player::askResume() {
  engine::Core& core = engine::Core::instance();
  const engine::RefPtr<ResumeOffer> offer = ResumeOffer::create();
  if (!offer) {
    std::fprintf(stderr, "varnok: cannot show the resume window\n");
    return ResumeAnswer::Failed;
  }
  core.runWithScene(offer);
  const std::optional<uint64_t> frames = options_.frames;
  for (; !frames || frame_ < *frames; ++frame_) {
    if (events_) events_->pump(nullptr);
    tapAt(options_.taps, frame_);
    core.step(static_cast<float>(core.frameInterval()));
    if (offer->GetAnswer() != ResumeOffer::eAnswer::None) {
      ++frame_;
      return offer->GetAnswer() == ResumeOffer::eAnswer::Resume ? ResumeAnswer::Resume
                                                                : ResumeAnswer::Decline;
    }
    const bool stopping = core.hasEnded() || StopSignals::requested();
    if (!show(stopping || (frames && frame_ + 1 == *frames))) return ResumeAnswer::Failed;
    if (stopping) break;
    pacer_->wait();
  }
  return ResumeAnswer::Unanswered;
}

void Player::takeUp(PlayerOptions options, const sJournal* replay) {
  options_ = std::move(options);
  replay_ = replay;
}

int Player::run(engine::Application& application) {
  if (!open()) return 1;
  engine::Core& core = engine::Core::instance();
  engine::SettingsStore::setShared(openSettings(options_, replay_));
  RunJournal journal(options_, replay_);
  if (!journal.start(core.events())) return close(1);
  if (!application.launched()) {
    std::fprintf(stderr, "varnok: the application did not start\n");
    return close(1);
  }

  // Every frame advances by the frame interval, so a run of N frames is the same picture with
  // or without a window; the window's loop only waits to keep that pace. The journal counts its
  // frames from the game's first.
  const uint64_t first = frame_;
  const std::optional<uint64_t> frames = journal.frames(first);
  for (; !frames || frame_ < *frames; ++frame_) {
    const uint64_t frame = frame_ - first;
    const bool stepped =
        stepFrame(frame, frame_, application, events_.get(), journal, options_.taps);
    const bool stopping = !stepped || core.hasEnded() || StopSignals::requested();
    const bool last = stopping || (frames && frame_ + 1 == *frames);
    // A resumed run's journal plays back as fast as it goes with nothing drawn.
    if (!last && journal.playingBack(frame)) continue;
    if (!show(last)) break;
    if (stopping) break;
    pacer_->wait();
  }
  journal.end();
  return close(journal.exitCode());
}

int Player::close(int code) {
  // Requests still under way end with the application, before the scenes and SDL go.
  engine::HttpClient::shared().shutdown();
  engine::Core::instance().setRenderer(nullptr);
  // Closing the database folds its write-ahead log back in: no -wal or -shm file stays behind.
  engine::SettingsStore::setShared(nullptr);
  if (!screenshotSaved_) {
    std::fprintf(stderr, "varnok: could not write the screenshot %s\n",
                 options_.screenshot.c_str());
    return 1;
  }
  return code;
}

}  // namespace varnok
