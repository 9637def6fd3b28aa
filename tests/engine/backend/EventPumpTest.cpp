/*
 * SDL events are put on SDL's own queue, and one call of pump() turns them into touches, key
 * codes, application hooks or the end of the application. Listeners are added to the shared Core
 * before pumping, and they record what arrives in order. The pump does its work within the call,
 * so the results are checked right after it.
 */
#include "engine/backend/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/event/EventDispatcher.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Keeps the order of the focus hooks as well as their number.
struct Hooks : Application {
  bool launched() override { return true; }
  void enteredBackground() override { calls.emplace_back("background"); }
  void enteredForeground() override { calls.emplace_back("foreground"); }
  std::vector<std::string> calls;
};

class EventPumpTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pump_ = EventPump::create();
    ASSERT_TRUE(pump_);
    // Flushed after the pump is made, so events that SDL queued while starting up do not mix with
    // those of the test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A window twice the design size in width only.
    Core::instance().setFrameSize({1440, 480});
  }

  // SDL copies the event into its queue, so a local one will do and a caller may alter and push
  // its own again. A result of 1 means queued; 0 means filtered out and a negative one an error.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    // Motion and button events keep their position in different members of the SDL_Event union, so
    // the type decides which to fill. The y given here counts down from the top of the window.
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    return event;
  }
  // Only the key code is filled in, so the pump has to go by that and not by the scancode, which
  // stays zero.
  static SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    return event;
  }

  std::unique_ptr<EventPump> pump_;
  Hooks hooks_;
};

TEST_F(EventPumpTest, MouseBecomesATouchInDesignCoordinates) {
  std::vector<std::pair<char, Vec2>> seen;
  auto touches = TouchListener::create();
  touches->onBegan = [&](const Touch& t) { return seen.emplace_back('b', t.location), true; };
  touches->onMoved = [&](const Touch& t) { seen.emplace_back('m', t.location); };
  touches->onEnded = [&](const Touch& t) { seen.emplace_back('e', t.startLocation); };
  Core::instance().events().addListener(touches, 1);
  push(mouse(SDL_MOUSEBUTTONDOWN, 200, 80));
  push(mouse(SDL_MOUSEMOTION, 400, 480));
  push(mouse(SDL_MOUSEBUTTONUP, 400, 480));
  pump_->pump(&hooks_);
  // x is halved and y is taken from 480: (200, 80) becomes (100, 400), and (400, 480) becomes
  // (200, 0). The end reports the start location, which the move must not have changed.
  const std::vector<std::pair<char, Vec2>> want = {
      {'b', {100, 400}}, {'m', {200, 0}}, {'e', {100, 400}}};
  EXPECT_EQ(seen, want);
}

TEST_F(EventPumpTest, FingersBecomeTouchesOfTheirOwnInDesignCoordinates) {
  std::vector<std::string> seen;
  auto touches = TouchListener::create();
  // The casts cut off fractions, but the positions used here come out whole.
  const auto record = [&](char phase, const Touch& t) {
    seen.push_back(std::string(1, phase) + std::to_string(t.id) + " " +
                   std::to_string(static_cast<int>(t.location.x)) + "," +
                   std::to_string(static_cast<int>(t.location.y)));
  };
  touches->onBegan = [&](const Touch& t) { return record('b', t), true; };
  touches->onMoved = [&](const Touch& t) { record('m', t); };
  touches->onEnded = [&](const Touch& t) { record('e', t); };
  Core::instance().events().addListener(touches, 1);
  // SDL gives fingers as fractions of the window.
  const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  };
  // Finger 7 lands first and becomes touch 0, and finger 3 becomes touch 1. A quarter across is
  // 180 of 720, and half way down is 240. Touch 0 keeps its number after touch 1 has ended.
  push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  push(finger(SDL_FINGERDOWN, 3, 1, 0));
  // The mouse events SDL makes up from a finger are not a touch of their own.
  SDL_Event fromFinger = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  fromFinger.button.which = SDL_TOUCH_MOUSEID;
  // Queued between real finger events, so if it were taken for a touch, an extra entry would
  // appear in the list.
  push(fromFinger);
  push(finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f));
  push(finger(SDL_FINGERUP, 3, 1, 0));
  push(finger(SDL_FINGERUP, 7, 0.5f, 1));
  pump_->pump(&hooks_);
  EXPECT_EQ(seen, (std::vector<std::string>{"b0 180,240", "b1 720,480", "m0 360,120", "e1 720,480",
                                            "e0 360,0"}));
}

TEST_F(EventPumpTest, EscapeAndBackspaceAreTheBackKeyAndOthersPassThrough) {
  std::vector<int> pressed, released;
  auto keys = KeyboardListener::create();
  keys->onPressed = [&](int code) { pressed.push_back(code); };
  keys->onReleased = [&](int code) { released.push_back(code); };
  Core::instance().events().addListener(keys, 1);
  push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  push(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  push(key(SDL_KEYDOWN, SDLK_a));
  // Keys are delivered without an application to call, so null is accepted here.
  pump_->pump(nullptr);
  // Both keys give the same code, so a listener cannot tell them apart. The letter keeps SDL's own
  // key code.
  EXPECT_EQ(pressed, (std::vector<int>{keys::kBack, keys::kBack, SDLK_a}));
  EXPECT_EQ(released, (std::vector<int>{keys::kBack}));
}

TEST_F(EventPumpTest, FocusCallsTheHooksAndClosingEndsTheApplication) {
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(focus);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(focus);
  pump_->pump(&hooks_);
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"background", "foreground"}));
  // Losing and regaining focus must not end the application; only the quit event below does.
  EXPECT_FALSE(Core::instance().hasEnded());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  pump_->pump(&hooks_);
  EXPECT_TRUE(Core::instance().hasEnded());
}

}  // namespace
}  // namespace engine
