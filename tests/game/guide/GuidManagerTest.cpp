#include "guide/GuidManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Coin.h"
#include "battle/Unit.h"
#include "bridge/ActivityBridge.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTest.h"
#include "game/ui/WndTest.h"

namespace {

using engine::RefPtr;
using engine::Vec2;
using wndtest::RecordingWnd;

constexpr int kSecondStage = 1;
constexpr int kShooter = 2;  // a unit record of tests/fixtures/battle
// Far from every hot area of the shipped tips.
constexpr Vec2 kNowhere{700, 470};

class GuidManagerTest : public battle_test::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ActivityBridge::ResetForTest();
    // A fresh install: nothing of the guide stored yet.
    for (const char* key : {"firstGame", "guidStep", "guidFlag0", "guidFlag1"}) {
      ASSERT_TRUE(Store().remove(key));
    }
  }
  void TearDown() override {
    hud_.reset();
    BattleTest::TearDown();
    ActivityBridge::ResetForTest();
  }

  static engine::SettingsStore& Store() { return engine::SettingsStore::shared(); }
  static void StoreProgress(int step, bool coinDone, bool reloadDone) {
    ASSERT_TRUE(Store().setInt("guidStep", step));
    ASSERT_TRUE(Store().setBool("guidFlag0", coinDone));
    ASSERT_TRUE(Store().setBool("guidFlag1", reloadDone));
    ASSERT_TRUE(Store().setInt("firstGame", 1));
  }

  // The battle of the stage, entered and past its first frame of play (when the guide starts
  // its lessons), with a window of the HUD's type on its UI layer that keeps the guide's
  // operations, and an enemy far off that keeps a battle without waves from being won.
  void EnterBattle(int stage) {
    ASSERT_TRUE(Enter(stage));
    ASSERT_TRUE(AddEnemy({700, 400}));
    hud_ = RecordingWnd::create(0);
    ASSERT_TRUE(hud_);
    battle().GetLayer(3)->addChild(hud_);
    step();
  }
  GuidManager& Guide() {
    GuidManager* guide = GuidManager::GetInstance();
    EXPECT_NE(guide, nullptr);
    return *guide;
  }

  // A finger down and up at the design point, through the engine's dispatcher.
  static void Tap(Vec2 at) {
    engine::Touch touch;
    touch.location = touch.previousLocation = touch.startLocation = at;
    engine::Core::instance().events().dispatchTouchBegan(touch);
    engine::Core::instance().events().dispatchTouchEnded(touch);
  }
  // The middle of the current tip's first hot area.
  void TapArea() {
    ASSERT_FALSE(Guide().GetTouchAreas().empty());
    const engine::Rect area = Guide().GetTouchAreas().front();
    Tap({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
  }
  // The operation codes the HUD got so far.
  std::vector<int> Operations() const {
    std::vector<int> ops;
    for (const RecordingWnd::Message& message : hud_->messages) {
      if (std::get<0>(message) == "guidOperation") ops.push_back(std::get<1>(message));
    }
    return ops;
  }
  // The guide's analytics reports so far, "key value" each.
  static std::vector<std::string> GuideEvents() {
    std::vector<std::string> events;
    const std::string prefix = "PutEvent guid ";
    for (const std::string& line : ActivityBridge::GetInstance()->GetReports()) {
      if (line.rfind(prefix, 0) == 0) events.push_back(line.substr(prefix.size()));
    }
    return events;
  }
  // Whether the battle moves on: its clock runs over a few frames.
  bool BattleRuns() {
    const float before = battle().GetTime();
    step(3);
    return battle().GetTime() > before;
  }
  bool TipShown(const std::string& name) {
    for (const RefPtr<engine::Node>& layout : Guide().children()) {
      const engine::Node* tip = layout->childByName(name);
      if (tip != nullptr) return tip->isVisible();
    }
    return false;
  }
  // The rendered text in the tip's bubble; null without one.
  const engine::Texture* TipText(const std::string& name) {
    for (const RefPtr<engine::Node>& layout : Guide().children()) {
      const engine::Node* tip = layout->childByName(name);
      const engine::Node* bubble = tip != nullptr ? tip->childByName("bubble") : nullptr;
      const auto* text = dynamic_cast<const engine::Text*>(
          bubble != nullptr ? bubble->childByName("text") : nullptr);
      if (text != nullptr && text->label() != nullptr) return text->label()->texture();
    }
    return nullptr;
  }

  RefPtr<RecordingWnd> hud_;
};

// Broken tips behind the test's own search path.
class GuidManagerBrokenTipsTest : public GuidManagerTest {
 protected:
  std::vector<std::string> SearchPaths() const override {
    std::vector<std::string> paths = GuidManagerTest::SearchPaths();
    paths.insert(paths.begin(), std::string(VARNOK_TEST_FIXTURES) + "/guide-broken");
    return paths;
  }
};

TEST_F(GuidManagerTest, AFreshInstallIsTaughtToPlaceUnitsInItsFirstBattle) {
  EnterBattle(battle_test::kFirstStage);
  EXPECT_EQ(Store().getInt("firstGame"), 1);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseCreateUnit);
  EXPECT_TRUE(TipShown("CreateUnit1"));
  EXPECT_FALSE(BattleRuns());

  // Outside the hot area nothing happens, however often.
  for (int i = 0; i < 3; ++i) Tap(kNowhere);
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(Guide().GetSubStep(), 0);
  EXPECT_FALSE(BattleRuns());

  TapArea();
  EXPECT_EQ(Operations(), (std::vector<int>{0}));
  EXPECT_TRUE(TipShown("CreateUnit2"));
  EXPECT_FALSE(BattleRuns());

  // The first fighter is placed and fights alone; a second touch on its spot meanwhile places
  // it again but does not start the wait anew.
  TapArea();
  EXPECT_FALSE(TipShown("CreateUnit2"));
  EXPECT_TRUE(BattleRuns());
  step(60);
  TapArea();
  EXPECT_EQ(Operations(), (std::vector<int>{0, 1, 1}));
  Tap(kNowhere);
  step(static_cast<int>(3.5f * 60) - 63 - 3);
  EXPECT_EQ(Guide().GetSubStep(), 1);
  step(3);
  EXPECT_EQ(Guide().GetSubStep(), 2);
  EXPECT_TRUE(TipShown("CreateUnit3"));
  EXPECT_FALSE(BattleRuns());

  TapArea();
  TapArea();
  EXPECT_EQ(Operations(), (std::vector<int>{0, 1, 1, 2, 3}));
  EXPECT_TRUE(TipShown("IntroMoney"));
  // The last three tips go on with any touch.
  Tap(kNowhere);
  EXPECT_TRUE(TipShown("IntroRip"));
  Tap(kNowhere);
  EXPECT_TRUE(TipShown("IntroSpawn"));
  EXPECT_EQ(Store().getInt("guidStep"), 0);
  Tap(kNowhere);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseNone);
  EXPECT_EQ(Store().getInt("guidStep"), 1);
  EXPECT_TRUE(BattleRuns());
  EXPECT_EQ(GuideEvents(),
            (std::vector<std::string>{"step start", "step enter1", "step end1_1", "step end1_2",
                                      "step end1_2", "step end1_3", "step end1_4", "step end1_5",
                                      "step end1_6", "step end1"}));
}

TEST_F(GuidManagerTest, LessonsOfLaterStepsStartOnlyWhereTheyBelong) {
  struct Case {
    int step;
    int stage;
    int phase;
    const char* tip;
  };
  const Case cases[] = {
      {1, kSecondStage, GuidManager::s_nPhaseDestroyUnit, "DestroyUnit1"},
      {1, battle_test::kFirstStage, GuidManager::s_nPhaseNone, ""},
      {1, battle_test::kLaterStage, GuidManager::s_nPhaseNone, ""},
      {2, battle_test::kFirstStage, GuidManager::s_nPhaseNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " in stage " + std::to_string(c.stage));
    StoreProgress(c.step, false, false);
    EnterBattle(c.stage);
    EXPECT_EQ(Guide().GetPhase(), c.phase);
    EXPECT_EQ(BattleRuns(), c.phase == GuidManager::s_nPhaseNone);
    if (*c.tip != '\0') {
      EXPECT_TRUE(TipShown(c.tip));
    }
    // Lesson 4 puts the unit it teaches to dismiss on the field first.
    EXPECT_EQ(Operations(), c.phase == GuidManager::s_nPhaseDestroyUnit ? std::vector<int>{4}
                                                                        : std::vector<int>{});
  }
}

TEST_F(GuidManagerTest, TheSecondStageTeachesDismissal) {
  StoreProgress(1, false, false);
  EnterBattle(kSecondStage);
  Tap(kNowhere);
  EXPECT_EQ(Operations(), (std::vector<int>{4}));
  TapArea();
  EXPECT_TRUE(TipShown("DestroyUnit2"));
  EXPECT_FALSE(BattleRuns());
  TapArea();
  EXPECT_EQ(Operations(), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Store().getInt("guidStep"), 2);
  EXPECT_TRUE(BattleRuns());
  EXPECT_EQ(GuideEvents(), (std::vector<std::string>{"step enter2", "step end2_1", "step end2"}));
}

TEST_F(GuidManagerTest, ALessonPutsAFasterBattleBackToNormalSpeed) {
  StoreProgress(1, false, false);
  ASSERT_TRUE(Store().setInt(GameScene::s_szGameSpeedKey, 3));
  // The stored x3 holds until the dismissal lesson freezes the battle as it begins.
  EnterBattle(kSecondStage);
  ASSERT_FALSE(BattleRuns());
  EXPECT_EQ(GameScene::GetInstance()->GetGameSpeed(), 1);
  EXPECT_EQ(engine::Core::instance().logicSteps(), 1);
  EXPECT_EQ(GameScene::GetStoredGameSpeed(), 1);
}

TEST_F(GuidManagerTest, ACoinLeftLyingIsCaughtForThePlayer) {
  StoreProgress(1, false, true);
  EnterBattle(battle_test::kFirstStage);
  const RefPtr<Coin> coin = Coin::create(1, 7);
  ASSERT_TRUE(coin);
  coin->setPosition({400, 200});
  battle().AddToMainLayer(2, coin);
  step(static_cast<int>(0.7f * 60) - 2);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseNone);
  step(3);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhasePickMoney);
  EXPECT_TRUE(TipShown("pickMoney"));
  EXPECT_FALSE(BattleRuns());
  // Only the square around the coin answers.
  ASSERT_EQ(Guide().GetTouchAreas().size(), 1u);
  EXPECT_EQ(Guide().GetTouchAreas().front(), engine::Rect(360, 160, 80, 80));
  const int money = battle().GetMoney();
  Tap({300, 200});
  EXPECT_EQ(battle().GetMoney(), money);
  Tap({420, 220});
  EXPECT_EQ(battle().GetMoney(), money + 7);
  EXPECT_TRUE(Store().getBool("guidFlag0"));
  EXPECT_TRUE(BattleRuns());
  EXPECT_EQ(GuideEvents(),
            (std::vector<std::string>{"stepFlag enterPopMoney", "stepFlag endPopMoney"}));
}

TEST_F(GuidManagerTest, ACoinCaughtInTimeStartsNoCoinLessonInThatBattle) {
  StoreProgress(1, false, true);
  EnterBattle(battle_test::kFirstStage);
  const RefPtr<Coin> quick = Coin::create(1, 7);
  battle().AddToMainLayer(2, quick);
  step(20);
  quick->BeCatch();
  step(60);
  const RefPtr<Coin> later = Coin::create(1, 7);
  battle().AddToMainLayer(2, later);
  step(120);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseNone);
  EXPECT_TRUE(BattleRuns());
  EXPECT_FALSE(Store().getBool("guidFlag0"));
  EXPECT_TRUE(GuideEvents().empty());
}

TEST_F(GuidManagerTest, AnEmptyMagazineDuringTheFirstLessonTurnsItIntoTheReloadLesson) {
  EnterBattle(battle_test::kFirstStage);
  TapArea();
  TapArea();
  ASSERT_TRUE(BattleRuns());
  const RefPtr<Unit> unit = Unit::CreateUnit(kShooter);
  ASSERT_TRUE(unit);
  unit->setPosition({200, 200});
  battle().AddToMainLayer(0, unit);
  engine::Core::instance().events().dispatchCustomEvent("needReload", unit.get());
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseReload);
  EXPECT_TRUE(TipShown("reload"));
  EXPECT_FALSE(BattleRuns());
  // Lesson 1's wait ends while the reload lesson runs: it leaves that lesson alone.
  step(4 * 60);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseReload);
  EXPECT_TRUE(TipShown("reload"));
  TapArea();
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseNone);
  EXPECT_TRUE(Store().getBool("guidFlag1"));
  EXPECT_EQ(Store().getInt("guidStep"), 0);
  EXPECT_TRUE(BattleRuns());
  const std::vector<std::string> events = GuideEvents();
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"stepFlag enterReload", "stepFlag endReload"}));
}

TEST_F(GuidManagerTest, WithTheGuideOverNoSceneGetsAGuideLayer) {
  StoreProgress(3, true, true);
  EnterBattle(battle_test::kFirstStage);
  EXPECT_EQ(GuidManager::GetInstance(), nullptr);
  for (const RefPtr<engine::Node>& child : battle().children()) {
    EXPECT_EQ(dynamic_cast<GuidManager*>(child.get()), nullptr);
  }
  EXPECT_EQ(GuidManager::create(), nullptr);
  EXPECT_TRUE(BattleRuns());
  // One flag short, the guide still comes.
  StoreProgress(3, true, false);
  EXPECT_NE(GuidManager::create(), nullptr);
}

// The tips are built when a battle first needs them, and once: an idle layer (the menu's) holds
// none, and a later battle shows the texts the first one rendered.
TEST_F(GuidManagerTest, TipsAreBuiltForABattleAndOnlyOnce) {
  EXPECT_TRUE(GuidManager::create()->children().empty());
  EnterBattle(battle_test::kFirstStage);
  ASSERT_TRUE(TipShown("CreateUnit1"));
  const engine::Texture* rendered = TipText("CreateUnit1");
  ASSERT_NE(rendered, nullptr);
  EnterBattle(battle_test::kFirstStage);
  ASSERT_TRUE(TipShown("CreateUnit1"));
  EXPECT_EQ(TipText("CreateUnit1"), rendered);
}

// Tips that cannot be loaded start no lesson: the battle runs as if the guide were over.
TEST_F(GuidManagerBrokenTipsTest, BrokenTipsStartNoLesson) {
  EnterBattle(battle_test::kFirstStage);
  EXPECT_EQ(Guide().GetPhase(), GuidManager::s_nPhaseNone);
  EXPECT_TRUE(Guide().children().empty());
  EXPECT_TRUE(BattleRuns());
  EXPECT_TRUE(Operations().empty());
}

}  // namespace
