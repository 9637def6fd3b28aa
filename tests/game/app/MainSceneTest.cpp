/*
 * Checks what the menu scene does once the game has started: which windows it shows, how it plays
 * the music and how it answers the back key. Each test launches the game through the StartUpTest
 * fixture, lets three frames pass so that the menu is running, and then reads the shared UIManager
 * or the null audio engine. Later menus are made by replacing the scene without a reset, so
 * anything remembered outside the scene carries over to them.
 */
#include "app/MainScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "game/app/StartUpTest.h"
#include "ui/AdWnd.h"
#include "ui/ExitWnd.h"
#include "ui/MainWnd.h"
#include "ui/WndBase.h"

namespace {

class MainSceneTest : public startup::StartUpTest {};

// A second offer window on the menu's canvas that logs what it is told, in order.
class OfferLog : public WndBase {
 public:
  static engine::RefPtr<OfferLog> create() { return engine::initOrNull(new OfferLog); }
  bool init() override { return WndBase::init("", s_nGreyAlpha); }
  // Reporting the offer's type lets a show or a message addressed to that type reach this window
  // as well.
  int GetWndType() const override { return AdWnd::s_nWndType; }
  void OnShow() override {
    WndBase::OnShow();
    log.emplace_back("show");
  }
  void OnMsg(const std::string& name, int a, int b) override {
    log.push_back("msg '" + name + "' " + std::to_string(a) + " " + std::to_string(b));
  }

  std::vector<std::string> log;

 protected:
  OfferLog() = default;
};

void ReleaseKey(int keyCode) {
  engine::Core::instance().events().dispatchKeyReleased(keyCode);
}

TEST_F(MainSceneTest, TheShippedAssetsReachTheMenuWithTheStageMapAndTheOffer) {
  Launch(startup::kAssets, 3);
  auto* menu = Running<MainScene>();
  ASSERT_NE(menu, nullptr);
  UIManager* ui = UIManager::GetInstance();
  EXPECT_EQ(ui->GetCanvas(), menu);
  EXPECT_TRUE(ui->IsWndVisible(MainWnd::s_nWndType));
  EXPECT_TRUE(ui->IsWndVisible(AdWnd::s_nWndType));
  EXPECT_TRUE(engine::SettingsStore::shared().contains(SaveDataCenter::kGlobalDataKey));
}

TEST_F(MainSceneTest, TheMenuStartsTheMusicOnceAndLoopsIt) {
  Launch(CopyAssets(), 3);
  ASSERT_NE(Running<MainScene>(), nullptr);
  EXPECT_EQ(audio_->music(), "Sound/music.ogg");
  EXPECT_TRUE(audio_->isMusicLooping());
  // Forgets the first menu's own play call, which would otherwise fail the loop below.
  audio_->clearCalls();
  engine::Core::instance().replaceScene(MainScene::create());
  Step(2);
  for (const auto& call : audio_->calls()) {
    EXPECT_NE(call.kind, engine::NullAudioEngine::Call::Kind::kPlayMusic) << "music restarted";
  }
  EXPECT_TRUE(audio_->isMusicPlaying());
}

TEST_F(MainSceneTest, OnlyTheFirstMenuOfTheProcessShowsTheOffer) {
  Launch(startup::kAssets, 3);
  UIManager* ui = UIManager::GetInstance();
  ASSERT_TRUE(ui->IsWndVisible(AdWnd::s_nWndType));
  // Hidden by hand first, so that a visible offer after the scene change could only come from the
  // second menu.
  ui->HideWndByType(AdWnd::s_nWndType);

  engine::Core::instance().replaceScene(MainScene::create());
  Step(2);
  ASSERT_NE(Running<MainScene>(), nullptr);
  EXPECT_TRUE(ui->IsWndVisible(MainWnd::s_nWndType));
  EXPECT_FALSE(ui->IsWndVisible(AdWnd::s_nWndType));
}

TEST_F(MainSceneTest, TheBackKeyShowsTheOfferOrHidesTheExitWindow) {
  Launch(startup::kAssets, 3);
  ASSERT_NE(Running<MainScene>(), nullptr);
  UIManager* ui = UIManager::GetInstance();
  ui->HideWndByType(AdWnd::s_nWndType);

  // Neither a release of another key nor a press of the back key may bring the offer up.
  ReleaseKey(engine::keys::kBack + 1);
  engine::Core::instance().events().dispatchKeyPressed(engine::keys::kBack);
  EXPECT_FALSE(ui->IsWndVisible(AdWnd::s_nWndType)) << "only the released back key counts";

  const engine::RefPtr<OfferLog> offer = OfferLog::create();
  ASSERT_TRUE(offer && Running<MainScene>()->addChild(offer));
  ReleaseKey(engine::keys::kBack);
  EXPECT_TRUE(ui->IsWndVisible(AdWnd::s_nWndType));
  EXPECT_EQ(offer->log, (std::vector<std::string>{"show", "msg '' 1 0"}))
      << "shown first, since showing resets the mode the message sets";
  // Taken away so that the visibility checks below concern the game's own offer alone.
  offer->removeFromParent();

  ui->HideWndByType(AdWnd::s_nWndType);
  // With the exit window open, one release closes it and must not show the offer in the same go.
  ASSERT_GT(ui->ShowWndByType(ExitWnd::s_nWndType), 0);
  ReleaseKey(engine::keys::kBack);
  EXPECT_FALSE(ui->IsWndVisible(ExitWnd::s_nWndType));
  EXPECT_FALSE(ui->IsWndVisible(AdWnd::s_nWndType));
}

}  // namespace
