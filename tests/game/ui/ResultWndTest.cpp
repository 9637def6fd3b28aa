#include "ui/ResultWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "bridge/ADManager.h"
#include "engine/bridge/DesktopJavaSide.h"
#include "engine/scene/Label.h"
#include "game/ui/MenuTest.h"
#include "ui/MainWnd.h"
#include "ui/UnlockUnitWnd.h"

namespace {

// The shipped first stage: 3 stars without a loss, 2 up to 2 lost; prizes 150, 100 and 60.
constexpr int kFirstStage = 0;
// The shipped third stage unlocks the roster's 3000, whose next record is 3001.
constexpr int kUnlockingStage = 2;

class ResultWndTest : public menutest::MenuTest {
 protected:
  void TearDown() override {
    ADManager::ResetForTest();
    engine::JavaBridge::setShared(nullptr);
    MenuTest::TearDown();
  }

  // Ends the stage's battle with that many units lost, after `seconds` of play.
  GameScene* EndBattle(int stage, bool win, int lost, int seconds = 0) {
    GameScene* battle = EnterBattle(stage);
    if (battle == nullptr) return nullptr;
    // A little over the whole seconds, so the clock's sum of frames passes them.
    Step(seconds * 60 + 3);
    // The losses have to be counted before EndGame(), which rates the win and pays the prize by
    // them.
    battle->AddLoseUnitNum(lost);
    battle->EndGame(win);
    return battle;
  }
  static ResultWnd* Result() { return Shown<ResultWnd>(); }
  static engine::Node* Widget(const std::string& name) {
    return WndBase::GetWidgetByName(Result(), name);
  }
  // Counts the effects played from files with "star" in their name since the calls were last
  // cleared, so a test clears them before the battle ends.
  int StarSounds() const {
    int sounds = 0;
    for (const auto& call : audio_->calls()) {
      if (call.kind == engine::NullAudioEngine::Call::Kind::kPlayEffect &&
          call.file.find("star") != std::string::npos) {
        ++sounds;
      }
    }
    return sounds;
  }
  // A Java side whose video is ready or not; a played one is watched to the end.
  void InstallVideos(bool ready) {
    auto side = std::make_unique<engine::DesktopJavaSide>();
    engine::DesktopJavaSide* raw = side.get();
    ASSERT_TRUE(side->define(build::kJavaAdClass, ADManager::kCanPlayMethod, "()Z",
                             [ready](int) { return ready; }));
    // Playing only queues the outcome, so the game hears of it some frames later and not inside
    // the call. The tests therefore wait with StepUntilTheVideoEnds().
    ASSERT_TRUE(side->define(build::kJavaAdClass, ADManager::kPlayMethod, "()V", [raw](int) {
      raw->answerLater(build::kJavaAdClass, ADManager::kResultNative, true, 0.0);
      return false;
    }));
    engine::JavaBridge::setShared(std::move(side));
    ASSERT_TRUE(ADManager::GetInstance()->Create());
  }
  // Frames until the video's outcome has been heard, with bounded waits.
  static void StepUntilTheVideoEnds() {
    // Gives up after 1000 rounds of at least 10 ms, about ten seconds, so a lost answer fails the
    // checks that follow instead of hanging the run. The sleep lets real time pass, which frames
    // alone do not.
    for (int i = 0; i < 1000 && ADManager::GetInstance()->HasPendingCallback(); ++i) {
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(ResultWndTest, AReplayShowsTheBestStarsAndTheirPrizeWhileThisWinPaidItsOwn) {
  StartGame();
  ASSERT_TRUE(SaveDataCenter::GetInstance()->SetStageStar(kFirstStage, 3));
  audio_->clearCalls();
  // Five losses are more than the 2 allowed for two stars, so this win earns one star and pays 60.
  // The window still shows the three stars saved above and their prize of 150.
  ASSERT_NE(EndBattle(kFirstStage, true, 5, 2), nullptr);
  ASSERT_NE(Result(), nullptr);
  EXPECT_TRUE(Result()->isVisible());
  // The stars come in one by one.
  Step(1);
  EXPECT_FALSE(Widget("star2")->isVisible());
  // A second of play is enough for the three stars to appear and settle at their full size.
  Play(60);
  for (const char* star : {"star1", "star2", "star3"}) {
    EXPECT_TRUE(Widget(star)->isVisible()) << star;
    EXPECT_FLOAT_EQ(Widget(star)->scaleX(), 1.0f) << star;
  }
  EXPECT_EQ(StarSounds(), 3);
  EXPECT_EQ(Result()->GetPrize(), 150);
  EXPECT_EQ(TextOf(Result(), "money"), "150");
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 60);
  EXPECT_EQ(TextOf(Result(), "loseNum"), "5");
  EXPECT_EQ(TextOf(Result(), "time"), "00:02");
  EXPECT_EQ(dynamic_cast<engine::ImageView*>(Widget("resultTitle"))->imageFile(),
            ResultWnd::s_szWinTitle);
  EXPECT_TRUE(Widget("btnAd")->isVisible());
}

TEST_F(ResultWndTest, AWatchedVideoPaysThreeTimesThePrizeAndShowsFourOnce) {
  InstallVideos(true);
  StartGame();
  // One loss gives two stars and a prize of 100, already paid when the battle ends.
  ASSERT_NE(EndBattle(kFirstStage, true, 1), nullptr);
  ASSERT_EQ(Result()->GetPrize(), 100);
  ASSERT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 100);
  Tap(Widget("btnAd"));
  StepUntilTheVideoEnds();
  // 100 for the win and 3 x 100 for the video make 400, and the window shows the same sum.
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 400);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(false)->money, 400);
  EXPECT_EQ(TextOf(Result(), "money"), "400");
  EXPECT_FALSE(Widget("btnAd")->isVisible());
  // A second outcome finds the bonus taken.
  Result()->OnPlayVideoResult(true);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 400);
  EXPECT_EQ(TextOf(Result(), "money"), "400");
}

TEST_F(ResultWndTest, WithoutAVideoTheButtonSaysSoAndPaysNothing) {
  InstallVideos(false);
  StartGame();
  ASSERT_NE(EndBattle(kFirstStage, true, 0), nullptr);
  engine::Node* canvas = UIManager::GetInstance()->GetCanvas();
  // The notice is added as the canvas's last child, so the count has to grow by exactly one before
  // back() can be taken for it.
  const size_t before = canvas->childCount();
  Tap(Widget("btnAd"));
  ASSERT_EQ(canvas->childCount(), before + 1);
  const auto* notice = dynamic_cast<engine::Label*>(canvas->children().back().get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->string(), DataCenter::GetInstance()->GetStringResInfo("Tips_NoAd"));
  // A failed outcome pays nothing on top of the 150 for a win without losses, and the button stays
  // for another try.
  Result()->OnPlayVideoResult(false);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 150);
  EXPECT_TRUE(Widget("btnAd")->isVisible());
}

TEST_F(ResultWndTest, ALossShowsNoGoldAndNoVideoButton) {
  StartGame();
  // Without losses a win would bring three stars, so it is the defeat alone that takes away the
  // gold and the stars.
  ASSERT_NE(EndBattle(kFirstStage, false, 0), nullptr);
  EXPECT_EQ(TextOf(Result(), "money"), "0");
  EXPECT_FALSE(Widget("btnAd")->isVisible());
  EXPECT_EQ(dynamic_cast<engine::ImageView*>(Widget("resultTitle"))->imageFile(),
            ResultWnd::s_szLoseTitle);
  // Gives the stars the same second in which they come in after a win, so that a hidden star is
  // not merely a late one.
  Step(60);
  EXPECT_FALSE(Widget("star1")->isVisible());
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), 0);
}

TEST_F(ResultWndTest, ConfirmingLeadsBackToTheMap) {
  StartGame();
  ASSERT_NE(EndBattle(kFirstStage, true, 0), nullptr);
  Tap(Widget("btnConfrim"));
  Step(1);
  ASSERT_NE(Running<MainScene>(), nullptr);
  EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(MainWnd::s_nWndType));
  // The map opened the next stage and shows the stars just won.
  const MainWnd* map = Shown<MainWnd>();
  ASSERT_NE(map, nullptr);
  const auto& stages = map->GetStageBtns();
  ASSERT_GE(stages.size(), 2u);
  EXPECT_TRUE(stages[1].btn->isEnabled());
  EXPECT_EQ(stages[0].star->imageFile(), "UI/MainWnd/stageStar0003.png");
}

TEST_F(ResultWndTest, AWonStageThatUnlocksALineShowsItBeforeTheResult) {
  StartGame();
  // Opens the stages up to index 2, as if the first two had been won.
  ASSERT_TRUE(SaveDataCenter::GetInstance()->SetMaxStageIndex(kUnlockingStage));
  GameScene* battle = EndBattle(kUnlockingStage, true, 0);
  ASSERT_NE(battle, nullptr);
  ASSERT_GE(SaveDataCenter::GetInstance()->GetUnit().size(), 3u);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetUnit()[2], 3001);
  auto* unlock = Shown<UnlockUnitWnd>();
  ASSERT_NE(unlock, nullptr);
  EXPECT_TRUE(unlock->isVisible());
  // The result has to wait until the unlock window is confirmed.
  EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(ResultWnd::s_nWndType));
  EXPECT_EQ(unlock->GetUpgradeID(), 3001);
  EXPECT_EQ(WndBase::GetWidgetByName(unlock, "pos")->childCount(), 1u);
  EXPECT_TRUE(battle->isPaused());

  Tap(WndBase::GetWidgetByName(unlock, "btnConfirm"));
  EXPECT_FALSE(unlock->isVisible());
  ASSERT_NE(Result(), nullptr);
  EXPECT_TRUE(Result()->isVisible());
  // Closing the first window must not let the battle run on behind the second.
  EXPECT_TRUE(battle->isPaused());
}

}  // namespace
