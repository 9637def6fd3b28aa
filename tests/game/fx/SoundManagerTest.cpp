/*
 * Tests sound playback through the requests it leaves in a null audio engine. Each test builds a
 * SoundProcess, which installs the shared search paths, clock, settings store and audio engine and
 * then creates the manager; its destructor takes them down again, since they are global. A test
 * acts through the arrow operator, sets the time in now, and compares TakeCalls() with the
 * expected requests in order. Because TakeCalls() empties the log, it also marks where the next
 * check begins.
 */
#include "fx/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "support/AudioCalls.h"
#include "support/TestFolder.h"

namespace {

using engine::NullAudioEngine;
using engine::SettingsStore;
using engine::testing::audioCall;
using engine::testing::effectCall;
using engine::testing::musicCall;
using engine::testing::volumeCall;
using Call = NullAudioEngine::Call;
using Kind = Call::Kind;

const std::string kFixture = std::string(VARNOK_TEST_FIXTURES) + "/sound";

// Every file the fixture configuration names except "Sound/missing.wav".
const char* const kSoundFiles[] = {"Sound/menu.ogg", "Sound/click.wav",    "Sound/reload.wav",
                                   "Sound/boom.wav", "Sound/boom_old.wav", "Sound/death.wav",
                                   "Sound/star.wav", "Sound/noid.wav"};

// SoundManager plays every effect at the natural pitch, centred.
Call Effect(const std::string& file, float gain) {
  return effectCall(file, 1.0f, 0.0f, gain);
}

// A process of the game as far as sound goes: the fixture configuration, sound files in a folder
// of the test's own, a settings database file there, the null audio engine and a clock the test
// sets. Restart() closes the database and starts again on the reopened file, as a new process.
class SoundProcess {
 public:
  // The settings path is derived from folder_, which works because folder_ is declared first and
  // so initialised first.
  SoundProcess() : settingsFile_(folder_.path("settings.db")) {
    // The content is a mere stub: the null engine makes no sound, but it refuses a file that
    // cannot be found, so these have to exist.
    for (const char* file : kSoundFiles) folder_.write(file, "RIFF");
    engine::FileReader::shared().setSearchPaths({kFixture, folder_.path()});
    // The clock reads now through the captured this, so the object must stay where it is, hence no
    // copies, and the destructor has to clear the source before now is gone.
    engine::Clock::setSource([this] { return now; });
    Start();
  }
  ~SoundProcess() {
    Stop();
    engine::Clock::setSource({});
    engine::FileReader::shared().setSearchPaths({});
  }
  SoundProcess(const SoundProcess&) = delete;
  SoundProcess& operator=(const SoundProcess&) = delete;

  // A manager pointer taken earlier must not be used after this; the returned one replaces it.
  SoundManager* Restart() {
    Stop();
    return Start();
  }
  // A fresh manager on the same settings and audio engine; true when Create() was.
  bool CreateAgain() {
    // The settings file stays open and the call log is not cleared, so the new manager finds the
    // values stored since the start.
    SoundManager::ResetForTest();
    return SoundManager::GetInstance()->Create();
  }

  // Looks the instance up on each use, so the same expression reaches the new manager after a
  // restart.
  SoundManager* operator->() const { return SoundManager::GetInstance(); }
  NullAudioEngine& audio() const { return *audio_; }
  // The requests made since the last call, which clears them.
  std::vector<Call> TakeCalls() const {
    // The copy has to be made before the log is cleared.
    std::vector<Call> calls = audio_->calls();
    audio_->clearCalls();
    return calls;
  }
  const engine::testing::TestFolder& folder() const { return folder_; }

  double now = 1000.0;

 private:
  SoundManager* Start() {
    // The store and the engine are in place before the manager starts, since it takes the saved
    // switches and volumes from the store.
    SettingsStore::setShared(SettingsStore::open(settingsFile_));
    auto audio = std::make_unique<NullAudioEngine>();
    // Ownership moves to the shared slot on the next line. The raw pointer is kept so that the
    // tests can reach functions that only the null engine has.
    audio_ = audio.get();
    engine::AudioEngine::setShared(std::move(audio));
    SoundManager* manager = SoundManager::GetInstance();
    EXPECT_TRUE(manager->Create());
    return manager;
  }
  void Stop() {
    // The manager goes first, so that it does not outlive the engine and the settings it works
    // with. Dropping the shared store lets the next Start() open the file anew and read back what
    // was really saved.
    SoundManager::ResetForTest();
    engine::AudioEngine::setShared(nullptr);
    SettingsStore::setShared(nullptr);
  }

  engine::testing::TestFolder folder_;
  std::string settingsFile_;
  NullAudioEngine* audio_ = nullptr;
};

TEST(SoundManager, CreateReadsTheNamedSoundEntriesInFileOrder) {
  SoundProcess sound;
  const std::vector<SoundManager::sSoundInfo>& list = sound->GetSoundList();
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const SoundManager::sSoundInfo& info : list) names.push_back(info.name);
  // Both entries of id 104 stay in the list, boom_old.wav before boom.wav, so it holds nine names;
  // only the lookup by id settles on the later one.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Sound/menu.ogg", "Sound/click.wav", "Sound/reload.wav",
                                      "Sound/boom_old.wav", "Sound/boom.wav", "Sound/death.wav",
                                      "Sound/missing.wav", "Sound/star.wav", "Sound/noid.wav"}));

  const SoundManager::sSoundInfo* boom = sound->GetSoundInfo(104);
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->name, "Sound/boom.wav") << "the later entry of an id wins";
  EXPECT_EQ(boom->type, 2);
  EXPECT_EQ(boom->delay, 0.25f);
  const SoundManager::sSoundInfo* star = sound->GetSoundInfo(302);
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->type, 0);
  EXPECT_EQ(star->delay, 0.0f);
  // An entry is filed under id 0, so 0 is an ordinary key here and not a sign of a missing sound.
  ASSERT_NE(sound->GetSoundInfo(0), nullptr);
  EXPECT_EQ(sound->GetSoundInfo(0)->name, "Sound/noid.wav");
  EXPECT_EQ(sound->GetSoundInfo(200)->name, "Sound/death.wav") << "a nameless entry replaces none";
  EXPECT_EQ(sound->GetSoundInfo(200)->delay, 0.0f);
  EXPECT_EQ(sound->GetSoundInfo(201), nullptr);
  EXPECT_EQ(sound->GetSoundInfo(7), nullptr) << "only Sound elements are entries";

  EXPECT_NE(sound->PlayEffect(104), 0u);
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{Effect("Sound/boom.wav", 1.0f)}));
}

TEST(SoundManager, ReadsAScrambledConfigurationLikeAPlainOne) {
  SoundProcess sound;
  std::string text =
      engine::FileReader::shared().readText(kFixture + "/Config/SoundConfig.xml").value();
  // Scrambles the text in place. The marker is inserted afterwards so that it stays readable in
  // front of the scrambled bytes.
  XorCrypt(build::kConfigKey.data(), build::kConfigKey.size(),
           reinterpret_cast<uint8_t*>(text.data()), text.size());
  text.insert(0, kEncFileMarker, kEncFileMarkerLength);
  sound.folder().write("Config/SoundConfig.xml", text);
  // Only the test's own folder is searched now, so the plain configuration of the fixture cannot
  // be picked up instead.
  engine::FileReader::shared().setSearchPaths({sound.folder().path()});

  ASSERT_TRUE(sound.CreateAgain());
  EXPECT_EQ(sound->GetSoundList().size(), 9u);
  ASSERT_NE(sound->GetSoundInfo(100), nullptr);
  EXPECT_EQ(sound->GetSoundInfo(100)->delay, 0.5f);
}

TEST(SoundManager, CreateFailsWithoutAnXmlConfigurationAndKeepsNoSounds) {
  const struct {
    const char* label;
    const char* text;  // null: no file at all
  } cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"plain text", "click.wav"},
      {"unclosed", R"(<SoundConfig><Sound id="1" name="Sound/click.wav"/>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SoundProcess sound;
    const engine::testing::TestFolder& folder = sound.folder();
    if (c.text != nullptr) folder.write("Config/SoundConfig.xml", c.text);
    engine::FileReader::shared().setSearchPaths({folder.path()});
    // The manager made by SoundProcess had loaded the fixture's sounds. This one starts afresh
    // with the bad text, so an empty list shows that it took in none.
    EXPECT_FALSE(sound.CreateAgain());
    EXPECT_TRUE(sound->GetSoundList().empty());
    // The unclosed text does define id 1 before it breaks off, yet the sound must not be playable:
    // a text that fails to parse is refused as a whole.
    EXPECT_EQ(sound->PlayEffect(1), 0u);
    EXPECT_TRUE(sound.TakeCalls().empty());
  }
}

TEST(SoundManager, FirstStartHasBothSwitchesOnAndTheDefaultVolumes) {
  SoundProcess sound;
  EXPECT_TRUE(sound->IsMusicOpen());
  EXPECT_TRUE(sound->IsEffectOpen());
  EXPECT_EQ(sound->GetMusicVolume(), 0.6f);
  EXPECT_EQ(sound->GetEffectVolume(), 1.0f);

  EXPECT_TRUE(sound->PlayBackMusic(1000, true));
  EXPECT_NE(sound->PlayEffect(1), 0u);
  // The music volume follows the start of the track as a request of its own, while an effect
  // carries its volume as the gain of the play request.
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{musicCall("Sound/menu.ogg", true),
                                                  volumeCall(Kind::kSetMusicVolume, 0.6f),
                                                  Effect("Sound/click.wav", 1.0f)}));
  EXPECT_TRUE(sound.audio().isMusicPlaying());
  EXPECT_EQ(sound->GetCurrentMusic(), "Sound/menu.ogg");
}

TEST(SoundManager, AnEffectSoundsAtMostOncePerItsDelay) {
  SoundProcess sound;
  const struct {
    double at;
    bool plays;
  } plays[] = {
      {1000.0, true},   // first play of id 100 (delay 0.5)
      {1000.3, false},  // too soon
      {1000.6, true},   // 0.6 s after the first: the refused play did not count
      {1001.0, false},  // 0.4 s after the last
      {900.0, true},    // the clock went back: the id is not silenced until it catches up
      {900.2, false},
  };
  for (const auto& play : plays) {
    SCOPED_TRACE(play.at);
    sound.now = play.at;
    EXPECT_EQ(sound->PlayEffect(100) != 0u, play.plays);
  }
  // Three of the six calls reach the engine, those at 1000.0, 1000.6 and 900.0; a play that comes
  // too soon makes no request.
  EXPECT_EQ(sound.TakeCalls().size(), 3u);

  // Delay 0: every call plays, even at one instant; other ids do not share the interval.
  sound.now = 900.2;
  EXPECT_NE(sound->PlayEffect(1), 0u);
  EXPECT_NE(sound->PlayEffect(1), 0u);
  EXPECT_NE(sound->PlayEffect(104), 0u);
}

TEST(SoundManager, UnknownIdsAndMissingFilesPlayNothing) {
  SoundProcess sound;
  for (int id : {999, 201, -1}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(sound->PreloadSound(id));
    EXPECT_FALSE(sound->PlayBackMusic(id, true));
    EXPECT_EQ(sound->PlayEffect(id), 0u);
  }
  EXPECT_TRUE(sound.TakeCalls().empty()) << "unknown ids never reach the audio engine";

  EXPECT_FALSE(sound->PreloadSound(301));
  EXPECT_EQ(sound->PlayEffect(301), 0u);
  EXPECT_EQ(sound->PlayEffect("Sound/nowhere.wav"), 0u);
  EXPECT_FALSE(sound->PlayBackMusic("", true));
  // Four attempts leave three requests, so at least one is turned down before it gets to the
  // engine.
  EXPECT_EQ(sound.TakeCalls().size(), 3u) << "missing files are tried, and refused by the engine";
}

TEST(SoundManager, AMusicFileThatCannotPlayLeavesNoMusicCurrent) {
  SoundProcess sound;
  ASSERT_TRUE(sound->PlayBackMusic(1000, true));
  EXPECT_FALSE(sound->PlayBackMusic(301, true));
  // A failed start does not fall back to the menu music: that is stopped, and the name of the
  // current track is emptied.
  EXPECT_EQ(sound->GetCurrentMusic(), "");
  EXPECT_FALSE(sound.audio().isMusicPlaying());

  // Nothing is current, so the menu music starts again rather than being taken as playing.
  sound.TakeCalls();
  EXPECT_TRUE(sound->PlayBackMusic(1000, true));
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{musicCall("Sound/menu.ogg", true),
                                                  volumeCall(Kind::kSetMusicVolume, 0.6f)}));
  EXPECT_TRUE(sound.audio().isMusicPlaying());
}

TEST(SoundManager, PreloadSoundLoadsByType) {
  SoundProcess sound;
  const struct {
    int id;
    std::vector<Call> calls;
  } cases[] = {
      {1000, {audioCall(Kind::kPreloadMusic, "Sound/menu.ogg")}},
      {1, {audioCall(Kind::kPreloadEffect, "Sound/click.wav")}},
      {302, {}},  // no type
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Success is expected exactly where a request is: id 302 has type 0, so it is in the list yet
    // cannot be preloaded.
    EXPECT_EQ(sound->PreloadSound(c.id), !c.calls.empty());
    EXPECT_EQ(sound.TakeCalls(), c.calls);
  }
}

TEST(SoundManager, SwitchesAndVolumesSurviveARestart) {
  SoundProcess sound;
  EXPECT_TRUE(sound->SwitchMusic(false));
  EXPECT_TRUE(sound->SwitchEffect(false));
  EXPECT_TRUE(sound->SetMusicVolume(0.25f));
  EXPECT_TRUE(sound->SetEffectVolume(0.5f));

  SoundManager* manager = sound.Restart();
  // The default passed is true, so false can come only from the stored value.
  EXPECT_FALSE(SettingsStore::shared().getBool("MusicToggle", true));
  EXPECT_FALSE(SettingsStore::shared().getBool("SoundEffectToggle", true));
  EXPECT_EQ(SettingsStore::shared().getFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(SettingsStore::shared().getFloat("SoundEffectVolume"), 0.5f);
  EXPECT_FALSE(manager->IsMusicOpen());
  EXPECT_FALSE(manager->IsEffectOpen());

  EXPECT_EQ(manager->PlayEffect(1), 0u);
  EXPECT_TRUE(manager->PlayBackMusic(1000, true));
  // Music that is switched off is still started and then paused at once, which lets a later switch
  // resume it. The effect asked for before it leaves no request.
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{musicCall("Sound/menu.ogg", true),
                                                  volumeCall(Kind::kSetMusicVolume, 0.25f),
                                                  audioCall(Kind::kPauseMusic)}));

  EXPECT_TRUE(manager->SwitchEffect(true));
  EXPECT_NE(manager->PlayEffect(1), 0u);
  // The gain of 0.5 is the effect volume saved before the restart.
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{Effect("Sound/click.wav", 0.5f)}));

  manager = sound.Restart();
  EXPECT_TRUE(manager->IsEffectOpen());
  EXPECT_FALSE(manager->IsMusicOpen());
}

TEST(SoundManager, VolumesAreClampedAndNaNIsRefused) {
  SoundProcess sound;
  EXPECT_TRUE(sound->SetMusicVolume(2.0f));
  EXPECT_TRUE(sound->SetEffectVolume(-1.0f));
  // NaN compares false with both bounds, so a plain clamp would let it through. It is refused, and
  // the levels set above, 1.0 and 0.0, remain.
  EXPECT_FALSE(sound->SetMusicVolume(std::nanf("")));
  EXPECT_FALSE(sound->SetEffectVolume(std::nanf("")));
  EXPECT_EQ(sound->GetMusicVolume(), 1.0f);
  EXPECT_EQ(sound->GetEffectVolume(), 0.0f);
  // Four calls leave one request: the effect volume is not sent on its own, and a refused NaN
  // sends nothing.
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{volumeCall(Kind::kSetMusicVolume, 1.0f)}))
      << "the music volume applies at once";

  // Levels stored out of range by something else are pulled back when read.
  ASSERT_TRUE(SettingsStore::shared().setFloat("MusicVolume", 7.0f));
  ASSERT_TRUE(SettingsStore::shared().setFloat("SoundEffectVolume", -3.0f));
  // It takes a fresh manager to read the store again: 7.0 comes back as 1.0 and -3.0 as 0.0.
  ASSERT_TRUE(sound.CreateAgain());
  EXPECT_EQ(sound->GetMusicVolume(), 1.0f);
  EXPECT_EQ(sound->GetEffectVolume(), 0.0f);
}

TEST(SoundManager, MusicStartedWhileOffStaysPausedUntilSwitchedOn) {
  SoundProcess sound;
  EXPECT_TRUE(sound->SwitchMusic(false));
  EXPECT_TRUE(sound->PlayBackMusic(1000, true));
  EXPECT_TRUE(sound.audio().isMusicPaused());
  sound.TakeCalls();

  EXPECT_TRUE(sound->PlayBackMusic(1000, true)) << "the current track is not restarted";
  // Asked for by name and without looping, the same track still counts as current, so the new loop
  // flag has no effect; the last check finds it looping.
  EXPECT_TRUE(sound->PlayBackMusic("Sound/menu.ogg", false));
  EXPECT_TRUE(sound.TakeCalls().empty());
  EXPECT_TRUE(sound.audio().isMusicPaused());

  EXPECT_TRUE(sound->SwitchMusic(true));
  // A resume alone, with no new start, means the track is not begun again.
  EXPECT_EQ(sound.TakeCalls(), (std::vector<Call>{audioCall(Kind::kResumeMusic)}));
  EXPECT_TRUE(sound.audio().isMusicPlaying());
  EXPECT_EQ(sound.audio().music(), "Sound/menu.ogg");
  EXPECT_TRUE(sound.audio().isMusicLooping());
}

TEST(SoundManager, SwitchingEffectsOffStopsThemAndStillCountsPlays) {
  SoundProcess sound;
  EXPECT_NE(sound->PlayEffect(1), 0u);
  EXPECT_TRUE(sound->SwitchEffect(false));
  EXPECT_EQ(sound->PlayEffect(100), 0u);
  EXPECT_EQ(sound->PlayEffect("Sound/click.wav"), 0u);
  // Switching off cuts what is sounding; the two plays after it return 0 and send nothing.
  EXPECT_EQ(sound.TakeCalls(),
            (std::vector<Call>{Effect("Sound/click.wav", 1.0f), audioCall(Kind::kStopAllEffects)}));

  // The silent play of id 100 started its delay.
  EXPECT_TRUE(sound->SwitchEffect(true));
  // Id 100 has a delay of 0.5 s: it is refused 0.3 s after the silent play and sounds 0.6 s after
  // it.
  sound.now += 0.3;
  EXPECT_EQ(sound->PlayEffect(100), 0u);
  sound.now += 0.3;
  EXPECT_NE(sound->PlayEffect(100), 0u);
}

TEST(SoundManager, BackgroundPausesTheMusicAndForegroundResumesItWhenOn) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    SoundProcess sound;
    ASSERT_TRUE(sound->PlayBackMusic(1000, true));
    sound->SwitchMusic(musicOn);
    sound.TakeCalls();

    sound->OnEnterBackground();
    EXPECT_TRUE(sound.audio().isMusicPaused());
    sound->OnEnterForeground();
    EXPECT_EQ(sound.audio().isMusicPlaying(), musicOn);
    // With the switch off the music is already paused, and the pause is requested again all the
    // same, so the list starts with it in both rounds.
    std::vector<Call> expected = {audioCall(Kind::kPauseMusic)};
    if (musicOn) expected.push_back(audioCall(Kind::kResumeMusic));
    EXPECT_EQ(sound.TakeCalls(), expected);
  }
}

}  // namespace
