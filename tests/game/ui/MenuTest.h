// A fixture for the windows between battles: the game started on the shipped assets up to the
// menu (the offer closed), a wall clock the test sets, and taps through the real touch handlers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameScene.h"
#include "engine/base/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Text.h"
#include "game/app/StartUpTest.h"
#include "save/EnergyManager.h"
#include "ui/AdWnd.h"

namespace menutest {

constexpr int kStart = 1'800'000'000;

class MenuTest : public startup::StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    engine::Clock::setSource([this] { return now_; });
  }
  void TearDown() override {
    StartUpTest::TearDown();
    engine::Clock::setSource(nullptr);
  }

  static void StartGame() {
    Launch(startup::kAssets, 3);
    ASSERT_NE(Running<MainScene>(), nullptr);
    UIManager::GetInstance()->HideWndByType(AdWnd::s_nWndType);
  }

  // The window of the type attached to the current canvas; null when there is none.
  template <typename Wnd>
  static Wnd* Shown() {
    const engine::Node* canvas = UIManager::GetInstance()->GetCanvas();
    if (canvas == nullptr) return nullptr;
    for (const engine::RefPtr<engine::Node>& child : canvas->children()) {
      auto* wnd = dynamic_cast<Wnd*>(child.get());
      if (wnd != nullptr) return wnd;
    }
    return nullptr;
  }

  // A finger down and up on the middle of the node, then a frame.
  void Tap(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size size = node->contentSize();
    engine::Touch touch;
    touch.id = ++touchId_;
    touch.location = node->convertToWorldSpace({size.width / 2, size.height / 2});
    touch.previousLocation = touch.location;
    touch.startLocation = touch.location;
    engine::EventDispatcher& events = engine::Core::instance().events();
    events.dispatchTouchBegan(touch);
    events.dispatchTouchEnded(touch);
    Step(1);
  }

  // Frames of 1/60 s with the wall clock moving along.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      now_ += 1.0 / 60;
      Step(1);
    }
  }

  // Stores the gold as a previous run left it.
  static void SetGold(int gold) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* block = save->GetGlobalData(false);
    block->money = gold;
    ASSERT_TRUE(save->SaveGlobalData(block));
  }

  // The battle of the stage, entered as the map does (without the life), and run a frame.
  static GameScene* EnterBattle(int stage) {
    SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
    const engine::RefPtr<GameScene> battle = GameScene::create();
    EXPECT_TRUE(battle);
    if (!battle) return nullptr;
    engine::Core::instance().replaceScene(battle);
    Step(1);
    return Running<GameScene>();
  }

  static std::string TextOf(const engine::Node* root, const std::string& name) {
    const auto* text = dynamic_cast<const engine::Text*>(
        WndBase::GetWidgetByName(const_cast<engine::Node*>(root), name));
    return text != nullptr ? text->string() : "<no text " + name + ">";
  }

  double now_ = kStart;
  int touchId_ = 0;
};

}  // namespace menutest
