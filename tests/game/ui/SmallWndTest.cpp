#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "engine/action/ActionManager.h"
#include "engine/bridge/DesktopJavaSide.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "game/app/StartUpTest.h"
#include "save/EnergyManager.h"
#include "ui/AdWnd.h"
#include "ui/ExitWnd.h"
#include "ui/PauseWnd.h"

namespace {

// The shipped game, started to its menu, with a stand-in activity that counts its offer pages.
class SmallWndTest : public startup::StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    auto side = std::make_unique<engine::DesktopJavaSide>();
    ASSERT_TRUE(side->define(build::kJavaActivityClass, "OpenAd", "(I)V", [this](int argument) {
      offers_.push_back(argument);
      return false;
    }));
    engine::JavaBridge::setShared(std::move(side));
    Launch(startup::kAssets, 3);
    ASSERT_NE(Running<MainScene>(), nullptr);
  }
  static UIManager& Ui() { return *UIManager::GetInstance(); }

  // The window of that type on the current canvas; null when none is attached.
  template <typename Wnd>
  static Wnd* Attached() {
    engine::Node* canvas = Ui().GetCanvas();
    if (canvas == nullptr) return nullptr;
    for (const engine::RefPtr<engine::Node>& child : canvas->children()) {
      // Visibility is not looked at: a hidden window is found too, so the tests check isVisible()
      // separately.
      if (auto* wnd = dynamic_cast<Wnd*>(child.get())) return wnd;
    }
    return nullptr;
  }

  // A finger put down and lifted on the middle of the named widget of the window.
  static void Tap(WndBase& wnd, const std::string& widget) {
    // No frame follows this tap, unlike the one of the menu fixture. A test that expects a change
    // of scene has to call Step() itself.
    engine::Node* node = WndBase::GetWidgetByName(&wnd, widget);
    ASSERT_NE(node, nullptr) << widget;
    const engine::Size size = node->contentSize();
    engine::Touch touch;
    touch.location = touch.startLocation = touch.previousLocation =
        node->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::EventDispatcher& events = engine::Core::instance().events();
    events.dispatchTouchBegan(touch);
    events.dispatchTouchEnded(touch);
  }

  // Sends only the release of the key, which is the event the game answers to.
  static void ReleaseBack() {
    engine::Core::instance().events().dispatchKeyReleased(engine::keys::kBack);
  }

  // Enters the battle of the first stage from the menu, as the stage map does.
  static GameScene* EnterBattle() {
    // The offer shown at the start is put away first, since a player has to close it before
    // choosing a stage.
    Ui().HideWndByType(AdWnd::s_nWndType);
    SaveDataCenter::GetInstance()->SetSelStageIndex(0);
    engine::Core::instance().replaceScene(GameScene::create());
    Step(2);
    return Running<GameScene>();
  }

  // Every node of the tree that is paused.
  static void CollectPaused(engine::Node& node, std::set<const engine::Node*>& paused) {
    // The root counts as well, so a paused battle is in its own set.
    if (node.isPaused()) paused.insert(&node);
    for (const engine::RefPtr<engine::Node>& child : node.children()) {
      CollectPaused(*child, paused);
    }
  }

  std::vector<int> offers_;
};

TEST_F(SmallWndTest, BackTwiceInBattleShowsOnePauseWindowAndKeepsTheBattleHeld) {
  GameScene* battle = EnterBattle();
  ASSERT_NE(battle, nullptr);
  ReleaseBack();
  auto* pause = Attached<PauseWnd>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->isVisible());
  const float clock = battle->GetTime();
  std::set<const engine::Node*> pausedOnce;
  // Taken after the first press. An equal set after the second shows that no node was paused in
  // addition and none was let go.
  CollectPaused(*battle, pausedOnce);

  ReleaseBack();
  Step(30);
  std::set<const engine::Node*> pausedTwice;
  CollectPaused(*battle, pausedTwice);
  EXPECT_EQ(pausedTwice, pausedOnce);
  EXPECT_TRUE(battle->isPaused());
  // The window has to keep running while the battle is held, or it could not serve the player.
  EXPECT_FALSE(pause->isPaused());
  // An exact comparison is right here, since a held clock adds nothing at all in the 30 frames.
  EXPECT_EQ(battle->GetTime(), clock) << "the battle clock stands while the window is up";
  int windows = 0;
  for (const engine::RefPtr<engine::Node>& child : Ui().GetCanvas()->children()) {
    if (dynamic_cast<PauseWnd*>(child.get()) != nullptr) ++windows;
  }
  EXPECT_EQ(windows, 1);
}

TEST_F(SmallWndTest, ContinueResumesEveryNodeOfTheBattle) {
  GameScene* battle = EnterBattle();
  ASSERT_NE(battle, nullptr);
  // A node held before the window opened is let go too: the resume is not selective.
  battle->GetLayer(2)->pause();
  ReleaseBack();
  auto* pause = Attached<PauseWnd>();
  ASSERT_NE(pause, nullptr);

  Tap(*pause, "btnContinue");

  EXPECT_FALSE(pause->isVisible());
  std::set<const engine::Node*> paused;
  CollectPaused(*battle, paused);
  // An empty set includes layer 2, which was paused by hand and not by the window.
  EXPECT_TRUE(paused.empty());
  const float clock = battle->GetTime();
  Step(6);
  EXPECT_GT(battle->GetTime(), clock);
}

TEST_F(SmallWndTest, RetrySpendsALifeForAFreshBattleAndReturnSpendsNone) {
  GameScene* battle = EnterBattle();
  ASSERT_NE(battle, nullptr);
  EnergyManager* lives = EnergyManager::GetInstance();
  const int before = lives->GetCurEnergyUnitNum();
  ASSERT_GT(before, 0);
  ReleaseBack();
  Tap(*Attached<PauseWnd>(), "btnRetry");
  // The change of scene takes effect in the frames after the tap, so the running battle is asked
  // for only then.
  Step(2);
  auto* retried = Running<GameScene>();
  ASSERT_NE(retried, nullptr);
  // The old battle has been replaced, so from here its pointer is only compared and not followed.
  EXPECT_NE(retried, battle);
  EXPECT_EQ(GameScene::GetInstance(), retried);
  EXPECT_EQ(lives->GetCurEnergyUnitNum(), before - 1);

  // The same window comes along to the new battle and holds it afresh.
  ReleaseBack();
  EXPECT_TRUE(retried->isPaused());
  Tap(*Attached<PauseWnd>(), "btnReturn");
  Step(2);
  EXPECT_NE(Running<MainScene>(), nullptr);
  // The count is still one below the start: the retry cost a life, the return did not.
  EXPECT_EQ(lives->GetCurEnergyUnitNum(), before - 1);
}

TEST_F(SmallWndTest, RetryWithoutALifeLeavesTheWindowOpenOverTheSameBattle) {
  GameScene* battle = EnterBattle();
  ASSERT_NE(battle, nullptr);
  EnergyManager* lives = EnergyManager::GetInstance();
  // The lives are used up only after the battle was entered, since entering it from the map would
  // need one.
  ASSERT_TRUE(lives->UseEnergy(lives->GetCurEnergyUnitNum()));
  ReleaseBack();
  auto* pause = Attached<PauseWnd>();
  ASSERT_NE(pause, nullptr);

  Tap(*pause, "btnRetry");
  // Leaves time for a change of scene to show itself, so that finding the same battle means
  // something.
  Step(2);

  EXPECT_EQ(Running<GameScene>(), battle);
  EXPECT_TRUE(pause->isVisible());
  EXPECT_TRUE(battle->isPaused());
  EXPECT_EQ(lives->GetCurEnergyUnitNum(), 0);
}

TEST_F(SmallWndTest, TheOfferAtStartClosesWithoutTheExitWindow) {
  auto* offer = Attached<AdWnd>();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(offer->isVisible());
  // The mode decides what closing does: 0 simply closes the offer, while the mode set by the back
  // key leads on to the exit window.
  EXPECT_EQ(offer->GetMode(), 0);
  EXPECT_GE(offer->GetPicture(), 1);
  EXPECT_LE(offer->GetPicture(), AdWnd::s_nPictureCount);

  Tap(*offer, "btnClose");

  EXPECT_FALSE(offer->isVisible());
  EXPECT_FALSE(Ui().IsWndVisible(ExitWnd::s_nWndType));
  EXPECT_TRUE(offers_.empty());
}

TEST_F(SmallWndTest, TheOfferFromTheBackKeyAsksBeforeLeavingOnCloseOnly) {
  // The offer from the start is hidden so that the back key shows it anew in its own mode.
  Ui().HideWndByType(AdWnd::s_nWndType);
  ReleaseBack();
  auto* offer = Attached<AdWnd>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->GetMode(), AdWnd::s_nModeExitOnClose);

  // Confirm opens the offer page only.
  Tap(*offer, "btnConfirm");
  // Exactly one request, with the argument 0. A second call or another argument would fail the
  // comparison.
  EXPECT_EQ(offers_, std::vector<int>{0});
  EXPECT_FALSE(offer->isVisible());
  EXPECT_FALSE(Ui().IsWndVisible(ExitWnd::s_nWndType));

  // Close opens the exit window; its close button plays on, its confirm ends the game.
  ReleaseBack();
  // Uses the pointer found before, as the back key shows the same offer again.
  Tap(*offer, "btnClose");
  EXPECT_FALSE(offer->isVisible());
  auto* exit = Attached<ExitWnd>();
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(exit->isVisible());
  Tap(*exit, "btnClose");
  EXPECT_FALSE(exit->isVisible());
  // Closing the exit window must leave the game running, so that the way to the end can be gone
  // once more below.
  EXPECT_FALSE(engine::Core::instance().hasEnded());

  ReleaseBack();
  Tap(*offer, "btnClose");
  Tap(*exit, "btnConfirm");
  EXPECT_TRUE(engine::Core::instance().hasEnded());
}

TEST_F(SmallWndTest, EachShowPulsesTheOfferAfreshAndDrawsOneOfThreePictures) {
  Ui().HideWndByType(AdWnd::s_nWndType);
  std::set<int> pictures;
  // If the three pictures are equally likely, one given picture is missed in 40 draws with a
  // chance of (2/3)^40, about 1 in 11 million, so a set of fewer than three points to a fault in
  // the draw.
  for (int i = 0; i < 40; ++i) {
    ReleaseBack();
    auto* offer = Attached<AdWnd>();
    ASSERT_NE(offer, nullptr);
    pictures.insert(offer->GetPicture());
    // Hidden each time, so that the next press is a fresh show with a new draw.
    Ui().HideWndByType(AdWnd::s_nWndType);
  }
  EXPECT_EQ(pictures, (std::set<int>{1, 2, 3}));

  ReleaseBack();
  engine::Node* confirm = WndBase::GetWidgetByName(Attached<AdWnd>(), "btnConfirm");
  ASSERT_NE(confirm, nullptr);
  // Hidden windows must not leave their pulses behind: after more than 40 shows the button still
  // has a single action.
  EXPECT_EQ(engine::Core::instance().actions().count(confirm), 1u);
  Step(12);  // 0.2 s: the top of the pulse
  EXPECT_NEAR(confirm->scaleX(), AdWnd::s_fPulseScale, 0.01f);
  // Another 0.2 s brings the button back to its normal size, so a whole pulse takes 0.4 s.
  Step(12);
  EXPECT_NEAR(confirm->scaleX(), 1.0f, 0.01f);
  ReleaseBack();  // shown again: still one pulse, not two
  EXPECT_EQ(engine::Core::instance().actions().count(confirm), 1u);
}

}  // namespace
