/*
 * Checks that the settings window changes the sound at once, that the choices outlive a restart,
 * and that a reset clears the progress only after a confirmation. The tests run on a settings file
 * in a folder of their own. StartOnFile() puts that file in place before the game starts, and
 * Restart() throws away the state in memory and opens the same file again. Values read after a
 * restart can therefore come only from the file.
 */
#include "ui/SettingsWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/NullAudioEngine.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Slider.h"
#include "fx/SoundManager.h"
#include "game/ui/MenuTest.h"
#include "support/TestFolder.h"
#include "ui/MainWnd.h"

namespace {

using Call = engine::NullAudioEngine::Call;

class SettingsWndTest : public menutest::MenuTest {
 protected:
  // The game on a settings file of the test's own, as a player's device keeps it.
  void StartOnFile() {
    // The store has to be in place before StartGame(), because the game reads its saved values
    // from it as it starts.
    engine::SettingsStore::setShared(engine::SettingsStore::open(m_folder.path("settings.db")));
    StartGame();
  }
  // Everything ends and starts again on the same file, as a new process would.
  void Restart() {
    // The game goes first and the store after it. Window and manager pointers taken before a
    // restart are no longer valid, so the tests look them up again.
    ResetAll();
    engine::SettingsStore::setShared(nullptr);
    StartOnFile();
  }
  SettingsWnd* OpenSettings() {
    Tap(WndBase::GetWidgetByName(Shown<MainWnd>(), "btnSettings"));
    return Shown<SettingsWnd>();
  }
  engine::Slider* SliderOf(const std::string& name) {
    return dynamic_cast<engine::Slider*>(WndBase::GetWidgetByName(Shown<SettingsWnd>(), name));
  }
  // A finger down at one share of the slider's length, moved to another a tenth of a second
  // later, and up.
  void Drag(engine::Slider* slider, float from, float to) {
    ASSERT_NE(slider, nullptr);
    const engine::Size size = slider->contentSize();
    engine::Touch touch;
    touch.id = ++touchId_;
    touch.location = touch.startLocation = touch.previousLocation =
        slider->convertToWorldSpace({size.width * from, size.height / 2});
    engine::EventDispatcher& events = engine::Core::instance().events();
    events.dispatchTouchBegan(touch);
    Play(6);
    // previousLocation keeps the point where the finger went down, so the move covers the whole
    // way in one step.
    touch.location = slider->convertToWorldSpace({size.width * to, size.height / 2});
    events.dispatchTouchMoved(touch);
    events.dispatchTouchEnded(touch);
    Step(1);
  }
  engine::Node* Widget(const std::string& name) {
    return WndBase::GetWidgetByName(Shown<SettingsWnd>(), name);
  }

  // Lives as long as the test and so outlasts Restart(), which lets the second start find the file
  // of the first.
  engine::testing::TestFolder m_folder;
};

TEST_F(SettingsWndTest, SlidersAreHeardWhileDraggedAndSurviveARestart) {
  StartOnFile();
  ASSERT_NE(OpenSettings(), nullptr);
  // Volumes run from 0 to 1 and the slider from 0 to 100, so a volume of 0.25 stands at 25.
  EXPECT_FLOAT_EQ(SliderOf("musicSlider")->percent(), SoundManager::kDefaultMusicVolume * 100);
  EXPECT_EQ(TextOf(Shown<SettingsWnd>(), "musicText"), "Music");

  Drag(SliderOf("musicSlider"), 0.5f, 0.25f);
  // The manager's value and the one that reached the audio engine are checked apart, as either
  // could be left behind.
  EXPECT_NEAR(SoundManager::GetInstance()->GetMusicVolume(), 0.25f, 1e-4f);
  EXPECT_NEAR(audio_->musicVolume(), 0.25f, 1e-4f);

  // Drops the calls made so far, so that the gains gathered below come from this drag.
  audio_->clearCalls();
  Drag(SliderOf("effectSlider"), 0.5f, 0.75f);
  EXPECT_NEAR(SoundManager::GetInstance()->GetEffectVolume(), 0.75f, 1e-4f);
  // The sample plays at each volume the finger passes, the last at 0.75.
  std::vector<float> gains;
  for (const Call& call : audio_->calls()) {
    if (call.kind == Call::Kind::kPlayEffect) gains.push_back(call.gain);
  }
  ASSERT_FALSE(gains.empty());
  EXPECT_NEAR(gains.back(), 0.75f, 1e-4f);

  Restart();
  ASSERT_NE(OpenSettings(), nullptr);
  EXPECT_NEAR(SliderOf("musicSlider")->percent(), 25, 1e-2f);
  EXPECT_NEAR(SliderOf("effectSlider")->percent(), 75, 1e-2f);
  // The saved volume has to reach the audio engine at the start, not only the slider.
  EXPECT_NEAR(audio_->musicVolume(), 0.25f, 1e-4f);
}

TEST_F(SettingsWndTest, TheSwitchesTurnMusicAndEffectsOffAndOn) {
  StartOnFile();
  ASSERT_NE(OpenSettings(), nullptr);
  SoundManager* sound = SoundManager::GetInstance();
  Tap(Widget("btnMusic"));
  EXPECT_FALSE(sound->IsMusicOpen());
  // Here the two switches work apart, unlike the single sound button of the map.
  EXPECT_TRUE(sound->IsEffectOpen());
  Tap(Widget("btnEffect"));
  EXPECT_FALSE(sound->IsEffectOpen());
  auto* effect = dynamic_cast<engine::Button*>(Widget("btnEffect"));
  ASSERT_NE(effect, nullptr);
  // The cache hands out the same texture for the same file, so comparing pointers tells which
  // image the button shows.
  EXPECT_EQ(effect->shownTexture(),
            engine::TextureCache::shared().add(SettingsWnd::s_szSoundOffImage).get());
  Restart();
  EXPECT_FALSE(SoundManager::GetInstance()->IsMusicOpen());
  EXPECT_FALSE(SoundManager::GetInstance()->IsEffectOpen());
}

TEST_F(SettingsWndTest, ResetAsksFirstThenStartsAfreshKeepingTheOldValuesAside) {
  StartOnFile();
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  // Wins on stages 0 and 1 open the map up to index 2, which gives the reset something to clear.
  ASSERT_TRUE(save->RecordWin({0, 3, 400, 0, 0}));
  ASSERT_TRUE(save->RecordWin({1, 2, 100, 0, 0}));
  // Taken before the reset, to be compared at the end with the copy that the reset puts aside.
  const std::vector<uint8_t> played =
      engine::SettingsStore::shared().getBlob(SaveDataCenter::kGlobalDataKey);
  SettingsWnd* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);

  Tap(Widget("btnReset"));
  EXPECT_TRUE(settings->IsConfirmShown());
  Tap(Widget("btnNo"));
  EXPECT_FALSE(settings->IsConfirmShown());
  // A refusal closes the question and leaves the progress as it was.
  EXPECT_EQ(save->GetMaxStageIndex(), 2);

  Tap(Widget("btnReset"));
  Tap(Widget("btnYes"));
  EXPECT_FALSE(settings->IsConfirmShown());
  EXPECT_EQ(save->GetMaxStageIndex(), 0);
  EXPECT_EQ(save->GetMoney(), 0);
  EXPECT_EQ(save->GetStageStar(0), 0);
  // The map behind shows only the first stage open.
  const std::vector<MainWnd::sStageBtnInfo>& stages = Shown<MainWnd>()->GetStageBtns();
  ASSERT_GT(stages.size(), 1u);
  EXPECT_TRUE(stages[0].btn->isEnabled());
  EXPECT_FALSE(stages[1].btn->isEnabled());

  // Reading the copy after a restart shows that it reached the file and was not just held in
  // memory.
  Restart();
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMaxStageIndex(), 0);
  EXPECT_EQ(engine::SettingsStore::shared().getBlob(std::string(SaveDataCenter::kGlobalDataKey) +
                                                    SaveDataCenter::kBeforeResetSuffix),
            played);
}

}  // namespace
