/*
 * Checks the null audio engine from two sides: the log it keeps of the requests made to it, and
 * the results and state it reports back. The table-driven tests pair a request with what must
 * follow from it and run the rows in order against one engine, so a row can depend on those before
 * it. Tests that name sound files first create a SoundFolder, which points the shared file reader
 * at a test folder and puts the old search paths back when it is destroyed. Each test has its own
 * engine, so logs, volumes and handles start afresh.
 */
#include "engine/audio/NullAudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SoundFolder.h"
#include "support/AudioCalls.h"

namespace {

using engine::kNoEffect;
using engine::NullAudioEngine;
using engine::testing::audioCall;
using engine::testing::effectCall;
using engine::testing::musicCall;
using engine::testing::SoundFolder;
using engine::testing::volumeCall;
using Call = NullAudioEngine::Call;
using Kind = Call::Kind;

// The log holds what was asked, not what came of it: a missing file is still recorded, and a music
// volume of 1.5 stays 1.5 here although the engine's own volume is clamped to 1. An effect played
// with its path alone is recorded with the default arguments 1, 0 and 1.
TEST(NullAudioEngine, RecordsEveryRequestWithItsArgumentsAsGiven) {
  SoundFolder folder;
  folder.write("Sound/theme.ogg", "unread");
  folder.write("Sound/hit.wav", "unread");
  const struct {
    std::function<void(NullAudioEngine&)> request;
    Call recorded;
  } cases[] = {
      {[](auto& e) { e.playMusic("Sound/theme.ogg", true); }, musicCall("Sound/theme.ogg", true)},
      {[](auto& e) { e.playMusic("Sound/missing.ogg", false); },
       musicCall("Sound/missing.ogg", false)},
      {[](auto& e) { e.pauseMusic(); }, audioCall(Kind::kPauseMusic)},
      {[](auto& e) { e.resumeMusic(); }, audioCall(Kind::kResumeMusic)},
      {[](auto& e) { e.stopMusic(); }, audioCall(Kind::kStopMusic)},
      {[](auto& e) { e.setMusicVolume(1.5f); }, volumeCall(Kind::kSetMusicVolume, 1.5f)},
      {[](auto& e) { e.preloadMusic("Sound/theme.ogg"); },
       audioCall(Kind::kPreloadMusic, "Sound/theme.ogg")},
      {[](auto& e) { e.playEffect("Sound/hit.wav", 1.2f, -0.5f, 0.25f); },
       effectCall("Sound/hit.wav", 1.2f, -0.5f, 0.25f)},
      {[](auto& e) { e.playEffect("Sound/hit.wav"); },
       effectCall("Sound/hit.wav", 1.0f, 0.0f, 1.0f)},
      {[](auto& e) { e.playEffect("Sound/missing.wav", 2.0f, 3.0f, -1.0f); },
       effectCall("Sound/missing.wav", 2.0f, 3.0f, -1.0f)},
      {[](auto& e) { e.stopAllEffects(); }, audioCall(Kind::kStopAllEffects)},
      {[](auto& e) { e.setEffectsVolume(0.3f); }, volumeCall(Kind::kSetEffectsVolume, 0.3f)},
      {[](auto& e) { e.preloadEffect("Sound/hit.wav"); },
       audioCall(Kind::kPreloadEffect, "Sound/hit.wav")},
      {[](auto& e) { e.unloadEffect("Sound/hit.wav"); },
       audioCall(Kind::kUnloadEffect, "Sound/hit.wav")},
  };
  NullAudioEngine engine;
  std::vector<Call> expected;
  // The requests share one engine, so the final comparison also proves their order and that none
  // adds an extra entry.
  for (const auto& c : cases) {
    c.request(engine);
    expected.push_back(c.recorded);
  }
  // Queries leave no trace.
  engine.isMusicPlaying();
  engine.musicVolume();
  engine.effectsVolume();

  EXPECT_EQ(engine.calls(), expected);
  engine.clearCalls();
  EXPECT_TRUE(engine.calls().empty());
}

TEST(NullAudioEngine, ALongRunKeepsTheLatestRequestsInBoundedMemory) {
  NullAudioEngine engine;
  // Enough requests to overflow the log several times, with 5 more so that the run does not end on
  // a multiple of the limit.
  constexpr size_t requests = NullAudioEngine::kMaxCalls * 3 + 5;
  // Gives each request its own fraction from 0 to just below 1, so a recorded volume tells which
  // request it came from.
  const auto volume = [](size_t request) {
    return static_cast<float>(request) / static_cast<float>(requests);
  };
  for (size_t i = 0; i < requests; ++i) engine.setEffectsVolume(volume(i));
  const std::vector<Call>& calls = engine.calls();
  // The log may drop up to half its limit at once, so its exact size is left open. The upper bound
  // must hold before the loop below, whose unsigned subtraction would wrap if there were more
  // calls than requests.
  ASSERT_GE(calls.size(), NullAudioEngine::kMaxCalls / 2);
  ASSERT_LE(calls.size(), NullAudioEngine::kMaxCalls);
  // The newest request is last and the ones before it follow on without a gap.
  for (size_t i = 0; i < calls.size(); ++i) {
    // With a limit of 8 there would be 29 requests; if 6 calls were kept, they would have to be
    // requests 23 to 28.
    const size_t request = requests - calls.size() + i;
    EXPECT_EQ(calls[i], volumeCall(Kind::kSetEffectsVolume, volume(request))) << "call " << i;
  }
}

TEST(NullAudioEngine, MusicStateFollowsTheRequests) {
  SoundFolder folder;
  folder.write("theme.ogg", "unread");
  folder.write("battle.ogg", "unread");
  // Each row gives the state after its request, starting from the state the previous row left, so
  // rows cannot be reordered freely. Requests without a result use the comma operator to yield
  // true. Looping survives a pause, while playing turns false.
  const struct {
    std::function<bool(NullAudioEngine&)> request;
    bool succeeds;
    std::string music;
    bool playing;
    bool paused;
    bool looping;
  } steps[] = {
      {[](auto& e) { return e.playMusic("theme.ogg", true); }, true, "theme.ogg", true, false,
       true},
      {[](auto& e) { return (e.pauseMusic(), true); }, true, "theme.ogg", false, true, true},
      {[](auto& e) { return (e.resumeMusic(), true); }, true, "theme.ogg", true, false, true},
      {[](auto& e) { return e.playMusic("battle.ogg", false); }, true, "battle.ogg", true, false,
       false},
      {[](auto& e) { return (e.pauseMusic(), true); }, true, "battle.ogg", false, true, false},
      // New music starts unpaused.
      {[](auto& e) { return e.playMusic("theme.ogg", true); }, true, "theme.ogg", true, false,
       true},
      // Music that cannot be found silences the channel.
      {[](auto& e) { return e.playMusic("missing.ogg", true); }, false, "", false, false, false},
      {[](auto& e) { return e.playMusic("theme.ogg", true); }, true, "theme.ogg", true, false,
       true},
      {[](auto& e) { return (e.stopMusic(), true); }, true, "", false, false, false},
      // Pausing silence leaves nothing paused.
      {[](auto& e) { return (e.pauseMusic(), true); }, true, "", false, false, false},
      {[](auto& e) { return e.preloadMusic("battle.ogg"); }, true, "", false, false, false},
      {[](auto& e) { return e.preloadMusic("missing.ogg"); }, false, "", false, false, false},
  };
  NullAudioEngine engine;
  int index = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    // This line makes the request, so it has to come before the state checks.
    EXPECT_EQ(step.request(engine), step.succeeds);
    EXPECT_EQ(engine.music(), step.music);
    EXPECT_EQ(engine.isMusicPlaying(), step.playing);
    EXPECT_EQ(engine.isMusicPaused(), step.paused);
    EXPECT_EQ(engine.isMusicLooping(), step.looping);
  }
}

TEST(NullAudioEngine, HandsOutIncreasingHandlesForFilesItFinds) {
  SoundFolder folder;
  folder.write("hit.wav", "unread");
  NullAudioEngine engine;
  EXPECT_EQ(engine.playEffect("hit.wav"), 1u);
  EXPECT_EQ(engine.playEffect("missing.wav"), kNoEffect);
  EXPECT_EQ(engine.playEffect(""), kNoEffect);
  EXPECT_EQ(engine.playEffect("hit.wav", 0.5f, 1.0f, 0.5f), 2u);
  engine.stopAllEffects();
  // Failed plays use up no handle and stopping all effects does not restart the count, so the
  // three successful plays get 1, 2 and 3.
  EXPECT_EQ(engine.playEffect("hit.wav"), 3u);
  EXPECT_TRUE(engine.preloadEffect("hit.wav"));
  EXPECT_FALSE(engine.preloadEffect("missing.wav"));
}

// NaN needs its own row because every ordered comparison with it is false, so a plain minimum and
// maximum check can let it through; here it must become 0.
TEST(NullAudioEngine, ClampsVolumes) {
  const struct {
    float asked;
    float kept;
  } cases[] = {{0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f},    {-0.5f, 0.0f},
               {7.0f, 1.0f}, {NAN, 0.0f},  {INFINITY, 1.0f}};
  NullAudioEngine engine;
  EXPECT_EQ(engine.musicVolume(), 1.0f);
  EXPECT_EQ(engine.effectsVolume(), 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    engine.setMusicVolume(c.asked);
    engine.setEffectsVolume(c.asked);
    EXPECT_EQ(engine.musicVolume(), c.kept);
    EXPECT_EQ(engine.effectsVolume(), c.kept);
  }
}

}  // namespace
