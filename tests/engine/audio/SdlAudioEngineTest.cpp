/*
 * Drives the SDL_mixer engine with generated sound files and compares its answers with the mixer's
 * own state. The fixture writes one good tone and two broken files, then opens the engine; the
 * tests play effects on numbered voices and look at the chunk, volume and count of those voices.
 * Most checks depend on voices being taken from the lowest free number and on the tones still
 * sounding when they are queried.
 */
#include "engine/audio/SdlAudioEngine.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "SoundFolder.h"

namespace {

using engine::AudioEngine;
using engine::kNoEffect;

// Every test opens the mixer on SDL's dummy driver, which needs no sound card or server, and
// checks what the engine asked of SDL_mixer through SDL_mixer's own queries. The tone lasts long
// enough to be still playing when a test looks.
class SdlAudioEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when audio is opened, so it must be set before the engine is
    // created.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_.write("tone.wav", engine::testing::sineWav(5.0f));
    // 30 bytes end inside the header of a plain WAV file, which takes 44, so the file starts
    // correctly but holds no samples.
    folder_.write("truncated.wav", engine::testing::sineWav(1.0f).substr(0, 30));
    folder_.write("noise.wav", "not a sound at all");
    engine_ = engine::SdlAudioEngine::create();
    ASSERT_NE(engine_, nullptr);
  }

  engine::testing::SoundFolder folder_;
  // Declared after folder_ and therefore destroyed first, while the sound files are still there.
  std::unique_ptr<AudioEngine> engine_;
};

TEST_F(SdlAudioEngine, PlaysAGeneratedWavOnFreeVoices) {
  ASSERT_TRUE(engine_->preloadEffect("tone.wav"));
  const engine::EffectHandle first = engine_->playEffect("tone.wav");
  const engine::EffectHandle second = engine_->playEffect("tone.wav", 1.5f, -1.0f, 0.5f);
  EXPECT_NE(first, kNoEffect);
  EXPECT_GT(second, first);
  // With -1 the mixer counts all sounding effect voices; music is not among them.
  EXPECT_EQ(Mix_Playing(-1), 2);

  engine_->stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Handles keep growing after a stop, so an old handle cannot be mistaken for a new effect.
  EXPECT_GT(engine_->playEffect("tone.wav"), second);
}

TEST_F(SdlAudioEngine, PitchPlaysAResampledCopy) {
  // Effects take the lowest free voice, so the original lands on voice 0 and case i on voice i+1.
  ASSERT_NE(engine_->playEffect("tone.wav"), kNoEffect);
  const Mix_Chunk* original = Mix_GetChunk(0);
  ASSERT_NE(original, nullptr);
  // The length ratio is one over the pitch, for example 1 / 1.25 = 0.8. Pitch is limited to 0.5
  // through 2, so 8 gives 0.5 and 0.1 gives 2. NaN, negative values and 1.01, which rounds to 1,
  // play the original.
  const struct {
    float pitch;
    double lengthRatio;
  } cases[] = {
      {1.0f, 1.0}, {NAN, 1.0},  {-1.0f, 1.0}, {1.01f, 1.0}, {2.0f, 0.5},
      {0.5f, 2.0}, {8.0f, 0.5}, {0.1f, 2.0},  {1.25f, 0.8},
  };
  int voice = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    ASSERT_NE(engine_->playEffect("tone.wav", c.pitch, 0.0f, 1.0f), kNoEffect);
    const Mix_Chunk* played = Mix_GetChunk(voice++);
    ASSERT_NE(played, nullptr);
    // A ratio of 1 must reuse the very same chunk rather than an equal copy.
    EXPECT_EQ(played == original, c.lengthRatio == 1.0);
    EXPECT_NEAR(static_cast<double>(played->alen) / original->alen, c.lengthRatio, 0.001);
  }
  // A repeated pitch, even one rounded to the same step, plays the copy already made.
  ASSERT_NE(engine_->playEffect("tone.wav", 2.0f, 0.0f, 1.0f), kNoEffect);
  ASSERT_NE(engine_->playEffect("tone.wav", 1.99f, 0.0f, 1.0f), kNoEffect);
  // Pitch 2 is case 4 and so sits on voice 5. After nine cases voice is 10, the two repeats take
  // voices 10 and 11, and twelve voices sound in all.
  EXPECT_EQ(Mix_GetChunk(voice), Mix_GetChunk(5));
  EXPECT_EQ(Mix_GetChunk(voice + 1), Mix_GetChunk(5));
  EXPECT_EQ(Mix_Playing(-1), voice + 2);
}

TEST_F(SdlAudioEngine, VoiceVolumeIsGainTimesEffectsVolume) {
  engine_->setEffectsVolume(0.5f);
  // The first effect takes the lowest free voice.
  ASSERT_NE(engine_->playEffect("tone.wav", 1.0f, 0.3f, 0.5f), kNoEffect);
  // Gain 0.5 times effects volume 0.5 is a quarter of the maximum of 128, so 32. The third
  // argument, 0.3, plays no part in it.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);

  // A new effects volume also reaches voices that are already playing: 0.5 times 1 gives 64.
  engine_->setEffectsVolume(1.0f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  engine_->setEffectsVolume(3.0f);
  EXPECT_EQ(engine_->effectsVolume(), 1.0f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

  engine_->setMusicVolume(0.25f);
  EXPECT_EQ(engine_->musicVolume(), 0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  // SDL_mixer takes a negative volume as a query and changes nothing, so the value has to be
  // raised to 0 first or the music would stay at 32.
  engine_->setMusicVolume(-1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(SdlAudioEngine, MusicPlaysPausesResumesAndStops) {
  // One engine goes through all rows, so each expects the state the row before it left. SDL_mixer
  // itself still reports paused music as playing, while here the two flags exclude each other.
  const struct {
    std::function<bool(AudioEngine&)> request;
    bool succeeds;
    bool playing;
    bool paused;
  } steps[] = {
      {[](auto& e) { return e.preloadMusic("tone.wav"); }, true, false, false},
      {[](auto& e) { return e.playMusic("tone.wav", true); }, true, true, false},
      {[](auto& e) { return (e.pauseMusic(), true); }, true, false, true},
      {[](auto& e) { return (e.resumeMusic(), true); }, true, true, false},
      {[](auto& e) { return (e.pauseMusic(), true); }, true, false, true},
      {[](auto& e) { return (e.stopMusic(), true); }, true, false, false},
      // Music played after a paused one was stopped starts unpaused.
      {[](auto& e) { return e.playMusic("tone.wav", false); }, true, true, false},
      {[](auto& e) { return e.playMusic("missing.wav", true); }, false, false, false},
      {[](auto& e) { return (e.resumeMusic(), true); }, true, false, false},
      {[](auto& e) { return (e.pauseMusic(), true); }, true, false, false},
      // Pausing silence leaves the next music unpaused.
      {[](auto& e) { return e.playMusic("tone.wav", true); }, true, true, false},
  };
  int index = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    EXPECT_EQ(step.request(*engine_), step.succeeds);
    EXPECT_EQ(engine_->isMusicPlaying(), step.playing);
    EXPECT_EQ(engine_->isMusicPaused(), step.paused);
  }
}

TEST_F(SdlAudioEngine, MissingOrBrokenFilesPlayNothing) {
  // Music is already sounding, so the first file that fails must also silence it.
  ASSERT_TRUE(engine_->playMusic("tone.wav", true));
  for (const char* file : {"missing.wav", "truncated.wav", "noise.wav", "", "."}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(engine_->preloadEffect(file));
    EXPECT_EQ(engine_->playEffect(file), kNoEffect);
    EXPECT_FALSE(engine_->preloadMusic(file));
    EXPECT_FALSE(engine_->playMusic(file, true));
    EXPECT_FALSE(engine_->isMusicPlaying());
    // Nothing was loaded under this name; unloading it must be accepted all the same.
    engine_->unloadEffect(file);
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioEngine, UnloadingAnEffectStopsItsVoices) {
  ASSERT_NE(engine_->playEffect("tone.wav"), kNoEffect);
  // Freeing the resampled copy halts its voice too.
  ASSERT_NE(engine_->playEffect("tone.wav", 2.0f, 0.0f, 1.0f), kNoEffect);
  // Removes the original and the copies made from it. The effects played afterwards have to be
  // loaded and resampled again.
  engine_->unloadEffect("tone.wav");
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_NE(engine_->playEffect("tone.wav"), kNoEffect);
  EXPECT_NE(engine_->playEffect("tone.wav", 2.0f, 0.0f, 1.0f), kNoEffect);
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlAudioEngine, OpensOneDeviceAtATime) {
  EXPECT_EQ(engine::SdlAudioEngine::create(), nullptr);
  // The old engine must be gone before create() runs. Assigning directly would call create() while
  // the device is still held and store null.
  engine_.reset();
  engine_ = engine::SdlAudioEngine::create();
  ASSERT_NE(engine_, nullptr);
  EXPECT_NE(engine_->playEffect("tone.wav"), kNoEffect);
}

}  // namespace
