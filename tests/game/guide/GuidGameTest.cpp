// The guide in the shipped game: a new player's first two battles, taught through the real HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "battle/Unit.h"
#include "config/DataCenter.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "game/app/StartUpTest.h"
#include "guide/GuidManager.h"
#include "ui/AdWnd.h"
#include "ui/BattleWnd.h"
#include "ui/WndBase.h"

namespace {

class GuidGameTest : public startup::StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    for (const char* key : {"firstGame", "guidStep", "guidFlag0", "guidFlag1"}) {
      ASSERT_TRUE(store.remove(key));
    }
    Launch(startup::kAssets, 3);
    ASSERT_NE(Running<MainScene>(), nullptr);
  }

  // The battle of the stage entered from the menu, as the stage map does, past its first frame
  // of play.
  static GameScene* EnterBattle(int stage) {
    UIManager::GetInstance()->HideWndByType(AdWnd::s_nWndType);
    SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
    engine::Core::instance().replaceScene(GameScene::create());
    Step(2);
    return Running<GameScene>();
  }
  static void Tap(engine::Vec2 at) {
    engine::Touch touch;
    touch.location = touch.previousLocation = touch.startLocation = at;
    engine::Core::instance().events().dispatchTouchBegan(touch);
    engine::Core::instance().events().dispatchTouchEnded(touch);
  }
  // A finger down and up on the middle of the current tip's first hot area.
  static void TapArea() {
    GuidManager* guide = GuidManager::GetInstance();
    ASSERT_NE(guide, nullptr);
    ASSERT_FALSE(guide->GetTouchAreas().empty());
    const engine::Rect area = guide->GetTouchAreas().front();
    Tap({area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2});
  }
  // Where the units on the field stand, in design units.
  static std::vector<engine::Vec2> UnitPlaces(const GameScene& battle) {
    std::vector<engine::Vec2> places;
    for (const auto& [id, unit] : battle.GetThingByType(Unit::s_nType)) {
      places.push_back(unit->parent()->convertToWorldSpace(unit->position()));
    }
    return places;
  }
  // Whether the HUD shows its widget of that name.
  static bool HudShows(const std::string& widget) {
    for (const engine::RefPtr<engine::Node>& child :
         UIManager::GetInstance()->GetCanvas()->children()) {
      if (auto* hud = dynamic_cast<BattleWnd*>(child.get())) {
        const engine::Node* node = WndBase::GetWidgetByName(hud, widget);
        return node != nullptr && node->isVisible();
      }
    }
    return false;
  }
};

TEST_F(GuidGameTest, ANewPlayerPlacesTwoFightersAndThenDismissesOne) {
  GameScene* battle = EnterBattle(0);
  ASSERT_NE(battle, nullptr);
  GuidManager* guide = GuidManager::GetInstance();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->GetPhase(), GuidManager::s_nPhaseCreateUnit);
  const int money = battle->GetMoney();
  // Dismissal and items come later.
  EXPECT_FALSE(HudShows("btnUnitDis"));
  EXPECT_FALSE(HudShows("btnItem1"));

  TapArea();
  TapArea();
  EXPECT_EQ(battle->GetThingByType(Unit::s_nType).size(), 1u);
  EXPECT_LT(battle->GetMoney(), money);
  Step(static_cast<int>(GuidManager::s_fCreateUnitWait * 60) + 2);
  ASSERT_EQ(guide->GetSubStep(), 2);
  TapArea();
  TapArea();
  // Two fighters side by side on the middle lane.
  const std::vector<engine::Vec2> placed = UnitPlaces(*battle);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(placed[0].y, placed[1].y);
  EXPECT_LT(placed[0].x, placed[1].x);
  // The tips about money, losses and waves go on with any touch.
  for (int i = 0; i < 3; ++i) Tap({360, 240});
  EXPECT_EQ(GuidManager::GetGuidStep(), GuidManager::s_nStepCreated);

  // The second stage puts a fighter on the field and teaches to dismiss it.
  battle = EnterBattle(1);
  ASSERT_NE(battle, nullptr);
  guide = GuidManager::GetInstance();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->GetPhase(), GuidManager::s_nPhaseDestroyUnit);
  EXPECT_TRUE(HudShows("btnUnitDis"));
  EXPECT_FALSE(HudShows("btnItem1"));
  ASSERT_EQ(battle->GetThingByType(Unit::s_nType).size(), 1u);
  const Unit* taught = dynamic_cast<Unit*>(battle->GetThingByType(Unit::s_nType).begin()->second);
  ASSERT_NE(taught, nullptr);
  TapArea();
  TapArea();
  EXPECT_EQ(taught->GetState(), Creature::s_nStateDie);
  EXPECT_EQ(GuidManager::GetGuidStep(), GuidManager::s_nStepDestroyed);
}

TEST_F(GuidGameTest, AFullerRosterIsTaughtToScrollTheCards) {
  ASSERT_TRUE(engine::SettingsStore::shared().setInt("guidStep", GuidManager::s_nStepDestroyed));
  GameScene* battle = EnterBattle(2);
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(GuidManager::GetInstance(), nullptr);
  // Too few lines open for the cards to need scrolling.
  EXPECT_EQ(GuidManager::GetInstance()->GetPhase(), GuidManager::s_nPhaseNone);

  // Every locked line opens, as wins would open them: more cards than the list shows at once.
  SaveDataCenter& save = *SaveDataCenter::GetInstance();
  for (const int id : std::vector<int>(save.GetUnit())) {
    const sUnitUpgradeInfo* info = DataCenter::GetInstance()->GetUnitUpgradeInfo(id);
    ASSERT_NE(info, nullptr);
    if (info->unitID == 0) {
      ASSERT_TRUE(save.ReplaceUnit(id, info->nextID));
    }
  }
  ASSERT_GE(save.GetUnit().size(), static_cast<size_t>(GuidManager::s_nSlideUnitMinUnits));
  battle = EnterBattle(2);
  ASSERT_NE(battle, nullptr);
  GuidManager* guide = GuidManager::GetInstance();
  ASSERT_EQ(guide->GetPhase(), GuidManager::s_nPhaseSlideUnit);
  auto* list = dynamic_cast<engine::ScrollView*>(
      WndBase::GetWidgetByName(UIManager::GetInstance()->GetCanvas(), "unitListView"));
  ASSERT_NE(list, nullptr);
  const float start = list->innerContainerPosition().x;
  TapArea();
  EXPECT_EQ(GuidManager::GetGuidStep(), GuidManager::s_nStepSlid);
  Step(40);
  EXPECT_LT(list->innerContainerPosition().x, start);
}

}  // namespace
