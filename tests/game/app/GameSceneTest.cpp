/*
 * Plays battles in a GameScene on fixture stages and checks set-up, the registry of things, draw
 * order, the end of a battle, rewards, items and touches. A test selects a stage in the save data,
 * creates the scene, which takes its stage from there, and steps the engine. Results are read back
 * from the scene, the save data and the window manager. Those are singletons shared by the
 * process, so the fixture resets them around each test, and FreshProgress does so again where one
 * test plays independent battles.
 */
#include "app/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/GameBackgroundLayer.h"
#include "app/GameForegroundLayer.h"
#include "app/GameMainLayer.h"
#include "app/GameUILayer.h"
#include "battle/Coin.h"
#include "battle/Mine.h"
#include "battle/Rocket.h"
#include "battle/SpawnManager.h"
#include "battle/Thing.h"
#include "battle/enemy/Enemy.h"
#include "bridge/ActivityBridge.h"
#include "config/DataCenter.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "fx/ParticleManager.h"
#include "game/guide/GuidProgress.h"
#include "save/SaveDataCenter.h"
#include "support/EngineTest.h"
#include "support/LockHolder.h"
#include "support/TestFolder.h"
#include "ui/PauseWnd.h"
#include "ui/ResultWnd.h"
#include "ui/UIManager.h"
#include "ui/UnlockUnitWnd.h"
#include "ui/WndBase.h"

namespace {

using engine::RefPtr;

// Stages of tests/fixtures/battle/Config/StageConfig.xml.
constexpr int kStageWithWaves = 0;  // stars: 3 up to 1 lost, 2 up to 3 lost; prizes 300/200/100
constexpr int kStageUnlocking = 1;  // no waves; unlocks 1000 (roster) into 1001
constexpr int kStageUnlockElsewhere = 2;  // unlocks 9000, in no roster
// Creating a scene for this stage fails and gives null.
constexpr int kStageWithoutPlan = 3;
constexpr int kStageUnlockWithoutRecord = 4;  // unlocks 3000, which has no upgrade record
// The scene is still created for this stage, but its background layer has no effect node.
constexpr int kStageWithoutEffect = 5;
constexpr int kStageStrict = 6;  // waves; stars: 3 without loss, 2 up to 2 lost; 30/20/10

// A thing of any type, for the registry.
class TestThing : public Thing {
 public:
  // The constructor is private, so a thing is held by a RefPtr from the start. The result is null
  // when its initialisation fails, and the position is set before the thing can enter a layer.
  static RefPtr<TestThing> create(int type, engine::Vec2 position = {}) {
    RefPtr<TestThing> thing = engine::initOrNull(new TestThing(type));
    if (thing) thing->setPosition(position);
    return thing;
  }
  // The scene files things under this value, so a bare TestThing can play a unit with type 0 or an
  // enemy with type 1 without an armature or a config record.
  int GetType() const override { return m_type; }

 private:
  explicit TestThing(int type) : m_type(type) {}
  int m_type;
};

// Gives each test loaded configuration, a new player's progress and helpers that start or win a
// battle. Create and Enter report failure as null, because a fatal gtest assertion cannot be used
// in a function that returns a value, so callers assert on the result themselves.
class GameSceneTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The paths must be set before the Create calls below, which load configuration through them.
    // The battle fixtures stand ahead of the game's own assets.
    engine::FileReader::shared().setSearchPaths(
        {std::string(VARNOK_TEST_FIXTURES) + "/battle", VARNOK_TEST_ASSETS});
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    ASSERT_TRUE(DataCenter::GetInstance()->Create());
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    FreshProgress();
  }
  void TearDown() override {
    // The base class goes down first, so whatever it tears down still finds the game's singletons
    // in place. The hook, the settings store and the search paths are process-wide too and would
    // otherwise carry over into the next test.
    EngineTest::TearDown();
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    DataCenter::ResetForTest();
    ParticleManager::ResetForTest();
    WndBase::SetBattleSceneHook(nullptr);
    ActivityBridge::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
    engine::FileReader::shared().setSearchPaths({});
  }

  // A new player's progress in a fresh settings database, and no windows yet.
  static void FreshProgress() {
    UIManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    // The new store has to be shared before SaveDataCenter is created, since Create reads the
    // stored progress. The old save data is dropped first so that nothing in memory outlives the
    // store it came from.
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    guid_test::StoreGuidOver();
    ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
  }
  static SaveDataCenter& save() { return *SaveDataCenter::GetInstance(); }

  // Makes the scene without running it. The selection must come first because create takes no
  // stage. On success the new scene is already what GameScene::GetInstance returns, even while an
  // older battle is still running.
  static RefPtr<GameScene> Create(int stage) {
    save().SetSelStageIndex(stage);
    return GameScene::create();
  }
  // The stage's battle, running and past its first update.
  static RefPtr<GameScene> Enter(int stage) {
    // The scene change takes effect in a step, so the battle is not running until the steps below.
    // On a stage without waves or enemies those two steps already win it, and the scene comes back
    // in the win state.
    RefPtr<GameScene> scene = Create(stage);
    if (!scene) return nullptr;
    engine::Core::instance().replaceScene(scene);
    step(2);
    return scene;
  }
  // Wins the stage's battle with that many units lost.
  static void WinWith(int stage, int lostUnits) {
    // A failed ASSERT here leaves just this helper, and the calling test goes on with its own
    // checks. The losses must be added before EndGame, which works out stars and prize from them.
    const RefPtr<GameScene> scene = Enter(stage);
    ASSERT_NE(scene, nullptr);
    scene->AddLoseUnitNum(lostUnits);
    scene->EndGame(true);
  }
  static bool Shows(int type) { return UIManager::GetInstance()->IsWndVisible(type); }
};

TEST_F(GameSceneTest, SetUpBuildsTheBattleOfTheSelectedStage) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(GameScene::GetInstance(), scene.get());
  EXPECT_EQ(scene->GetMoney(), 150);
  EXPECT_EQ(scene->GetGameState(), GameScene::s_nStatePlaying);
  EXPECT_EQ(scene->GetLoseUnitNum(), 0);
  ASSERT_NE(scene->GetSpawnManager(), nullptr);
  EXPECT_TRUE(scene->GetSpawnManager()->IsStarted());

  const std::vector<RefPtr<engine::Node>> children = scene->children();
  // Child 0 is the spawn manager and children 1 to 4 are layers 0 to 3, so layer i sits at i + 1.
  // The sixth child is counted but not identified here.
  ASSERT_EQ(children.size(), 6u);
  EXPECT_EQ(children[0].get(), scene->GetSpawnManager());
  for (int i = 0; i < GameScene::s_nLayerCount; ++i) {
    EXPECT_EQ(children[static_cast<size_t>(i) + 1].get(), scene->GetLayer(i)) << "layer " << i;
  }
  EXPECT_NE(dynamic_cast<GameBackgroundLayer*>(scene->GetLayer(0)), nullptr);
  EXPECT_NE(dynamic_cast<GameMainLayer*>(scene->GetLayer(1)), nullptr);
  EXPECT_NE(dynamic_cast<GameForegroundLayer*>(scene->GetLayer(2)), nullptr);
  EXPECT_NE(dynamic_cast<GameUILayer*>(scene->GetLayer(3)), nullptr);
  // An index outside 0 to 3 gives null, so callers can probe without a range check of their own.
  for (const int index : {-1, 4, 100}) EXPECT_EQ(scene->GetLayer(index), nullptr) << index;

  // The HUD on the UI layer, which is the window canvas.
  EXPECT_EQ(UIManager::GetInstance()->GetCanvas(), scene->GetLayer(3));
  EXPECT_TRUE(Shows(0));

  // The call changes only the row's y. The x stays at 770, which is 50 beyond the right edge of
  // the 720 wide design area, so enemies start out of view.
  scene->SetSpawnPosY(2, 300.0f);
  EXPECT_EQ(scene->GetSpawnManager()->GetSpawnPos(2), (engine::Vec2{770.0f, 300.0f}));
  // Money has no floor at zero: 150 - 200 gives -50.
  scene->AddMoney(-200);
  EXPECT_EQ(scene->GetMoney(), -50);
}

TEST_F(GameSceneTest, BackgroundShowsTheStageEffectAtTheCentre) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  const auto* background = dynamic_cast<GameBackgroundLayer*>(scene->GetLayer(0));
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->GetEffect(), nullptr);
  EXPECT_EQ(background->GetEffect()->parent(), background);
  // Half of the 720 by 480 design area.
  EXPECT_EQ(background->GetEffect()->position(), (engine::Vec2{360.0f, 240.0f}));
  EXPECT_TRUE(background->GetEffect()->isRunning());

  // An effect that cannot be built leaves a bare but playable battle.
  const RefPtr<GameScene> bare = Create(kStageWithoutEffect);
  // This scene is created but not entered. A missing effect must neither make create fail nor
  // leave a dangling pointer, so GetEffect has to be null.
  ASSERT_NE(bare, nullptr);
  const auto* bareBackground = dynamic_cast<GameBackgroundLayer*>(bare->GetLayer(0));
  ASSERT_NE(bareBackground, nullptr);
  EXPECT_EQ(bareBackground->GetEffect(), nullptr);
}

TEST_F(GameSceneTest, CreateFailsWithoutStageOrPlan) {
  // Stage 3 is configured but has no plan, while 7 and -1 lie outside the fixture's stages 0 to 6.
  // A failed create must also leave no singleton behind, or later code would reach a half-built
  // battle.
  for (const int stage : {kStageWithoutPlan, 7, -1}) {
    EXPECT_EQ(Create(stage), nullptr) << "stage " << stage;
    EXPECT_EQ(GameScene::GetInstance(), nullptr) << "stage " << stage;
  }
}

// Follows things through the registry: they are entered when they join the main layer and leave it
// when they are removed or when the scene itself stops running.
TEST_F(GameSceneTest, ThingsEnterAndLeaveTheRegistryWithTheScene) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  const RefPtr<TestThing> enemy = TestThing::create(1, {300, 100});
  const RefPtr<TestThing> unit = TestThing::create(0, {100, 100});
  const RefPtr<Thing> plain = Thing::create();
  ASSERT_TRUE(scene->AddToMainLayer(0, enemy));
  ASSERT_TRUE(scene->AddToMainLayer(0, unit));
  ASSERT_TRUE(scene->AddToMainLayer(3, plain));

  EXPECT_EQ(scene->GetThing(enemy->GetID()), enemy.get());
  EXPECT_EQ(scene->GetThing(plain->GetID()), plain.get());
  EXPECT_EQ(scene->GetThing(0), nullptr);
  // The plain Thing counts among these three, yet it appears in none of the type maps asked for
  // below.
  EXPECT_EQ(scene->GetAllThing().size(), 3u);
  EXPECT_EQ(scene->GetThingByType(1), (GameScene::ThingMap{{enemy->GetID(), enemy.get()}}));
  EXPECT_EQ(scene->GetThingByType(0), (GameScene::ThingMap{{unit->GetID(), unit.get()}}));
  // A type with nothing registered gives an empty map, and so does -1, so callers can loop over
  // the result without checking the type first.
  for (const int type : {2, 3, 4, 5, 6, -1}) {
    EXPECT_TRUE(scene->GetThingByType(type).empty()) << "type " << type;
  }

  // A second report of a known id changes nothing.
  scene->OnAddThing(enemy->GetID(), plain.get());
  EXPECT_EQ(scene->GetThing(enemy->GetID()), enemy.get());

  enemy->removeFromParent();
  EXPECT_EQ(scene->GetThing(enemy->GetID()), nullptr);
  EXPECT_TRUE(scene->GetThingByType(1).empty());
  // The enemy has already left the registry, so this repeated removal must be ignored: 3 things
  // less 1 leaves 2, not 1.
  scene->OnRemoveThing(enemy->GetID(), enemy.get());
  EXPECT_EQ(scene->GetAllThing().size(), 2u);

  engine::Core::instance().replaceScene(engine::Scene::create());
  step();
  // The test still holds the unit and the plain thing, so the registry is emptied by the scene's
  // exit and not by the things being destroyed. No raw pointer stays behind in the maps.
  EXPECT_TRUE(scene->GetAllThing().empty());
  EXPECT_TRUE(scene->GetThingByType(0).empty());
}

TEST_F(GameSceneTest, ThingIdsGrowAcrossBattles) {
  RefPtr<GameScene> first = Enter(kStageWithWaves);
  ASSERT_NE(first, nullptr);
  const RefPtr<TestThing> early = TestThing::create(1, {300, 100});
  first->AddToMainLayer(0, early);
  // Gives up the test's own reference, so entering the second battle can release the first. The
  // early thing is still held here, which keeps its id readable afterwards.
  first.reset();
  const RefPtr<GameScene> second = Enter(kStageWithWaves);
  ASSERT_NE(second, nullptr);
  const RefPtr<TestThing> late = TestThing::create(1, {300, 100});
  second->AddToMainLayer(0, late);
  // Ids go on counting instead of starting again with each scene. An id remembered from an earlier
  // battle therefore finds nothing in the new one, rather than some unrelated thing.
  EXPECT_GT(late->GetID(), early->GetID());
  EXPECT_EQ(second->GetThing(early->GetID()), nullptr);
  EXPECT_EQ(second->GetThing(late->GetID()), late.get());
}

// On a retry the new scene exists before the old one is destroyed. The old scene's destruction
// must clear the singleton only if it still points to that scene, or the running retry would lose
// it.
TEST_F(GameSceneTest, RetryKeepsTheNewSceneAsTheSingleton) {
  RefPtr<GameScene> old = Enter(kStageWithWaves);
  ASSERT_NE(old, nullptr);
  RefPtr<GameScene> retry = Create(kStageWithWaves);
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(GameScene::GetInstance(), retry.get());

  engine::Core::instance().replaceScene(retry);
  step();
  old.reset();  // the last reference: the old battle is destroyed now
  EXPECT_EQ(GameScene::GetInstance(), retry.get());

  // A retry that cannot be set up leaves the running battle in place.
  EXPECT_EQ(Create(kStageWithoutPlan), nullptr);
  EXPECT_EQ(GameScene::GetInstance(), retry.get());

  engine::Core::instance().replaceScene(engine::Scene::create());
  step();
  retry.reset();
  // This time the scene that dies is the singleton itself, so the pointer is cleared.
  EXPECT_EQ(GameScene::GetInstance(), nullptr);
}

// In group 0 a larger z order is drawn in front. Things with a smaller y come further forward, and
// at the same y the one further left does.
TEST_F(GameSceneTest, GroupZeroIsSortedByRowThenFurtherRightBehind) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  auto* main = dynamic_cast<GameMainLayer*>(scene->GetLayer(1));
  ASSERT_NE(main, nullptr);
  const RefPtr<TestThing> low = TestThing::create(0, {100, 100});
  const RefPtr<TestThing> lowRight = TestThing::create(0, {200, 100});
  const RefPtr<TestThing> high = TestThing::create(0, {150, 200});
  const RefPtr<TestThing> bullet = TestThing::create(2, {150, 50});
  for (const RefPtr<TestThing>& thing : {low, lowRight, high}) scene->AddToMainLayer(0, thing);
  scene->AddToMainLayer(1, bullet);
  // Adding to group 0 only raises a flag, and the next update sorts and clears it. Several
  // additions in one frame thus cost a single sort.
  EXPECT_TRUE(main->IsNeedSort());
  step();
  EXPECT_FALSE(main->IsNeedSort());
  // The thing at y 200 is furthest back with 0. The two at y 100 are told apart by x: 200 gets 1
  // and 100 gets 2. The bullet in group 1 keeps 0 although its y of 50 is the lowest.
  EXPECT_EQ(high->localZOrder(), 0);
  EXPECT_EQ(lowRight->localZOrder(), 1);
  EXPECT_EQ(low->localZOrder(), 2);
  EXPECT_EQ(bullet->localZOrder(), 0);
  EXPECT_EQ(main->GetGroup(0)->children().back().get(), low.get());

  // Only an addition sorts again.
  high->setPosition(150, 10);
  step();
  EXPECT_EQ(high->localZOrder(), 0);
  // An addition to group 2 does not ask for a sort, since only group 0 is kept in depth order.
  scene->AddToMainLayer(2, TestThing::create(3));
  EXPECT_FALSE(main->IsNeedSort());

  // Valid groups are 0 to 3. A refused call returns false, so the caller can tell that the thing
  // was not placed.
  EXPECT_FALSE(scene->AddToMainLayer(4, TestThing::create(0)));
  EXPECT_FALSE(scene->AddToMainLayer(-1, TestThing::create(0)));
  EXPECT_FALSE(scene->AddToMainLayer(0, low));  // has a parent already
  EXPECT_FALSE(scene->AddToMainLayer(0, nullptr));
}

TEST_F(GameSceneTest, AnEnemyAtTheLeftEdgeLosesTheBattle) {
  struct Case {
    float x;
    int state;
  };
  // The limit is x <= 0: an enemy at 0.5 leaves the battle running, while 0 and -3 both lose it.
  for (const Case& c : {Case{0.5f, GameScene::s_nStatePlaying}, Case{0.0f, GameScene::s_nStateLose},
                        Case{-3.0f, GameScene::s_nStateLose}}) {
    // A result window left open by the previous case would spoil the visibility check, so each
    // case starts with new progress and no windows.
    FreshProgress();
    const RefPtr<GameScene> scene = Enter(kStageWithWaves);
    ASSERT_NE(scene, nullptr);
    // This enemy stands well inside and comes first, so the update has to look beyond the first
    // enemy it finds.
    scene->AddToMainLayer(0, TestThing::create(1, {300, 120}));
    scene->AddToMainLayer(0, TestThing::create(1, {c.x, 100}));
    step();
    EXPECT_EQ(scene->GetGameState(), c.state) << "x " << c.x;
    EXPECT_EQ(Shows(ResultWnd::s_nWndType), c.state == GameScene::s_nStateLose) << "x " << c.x;
  }
}

TEST_F(GameSceneTest, ClockStopsWhileTheResultWindowPausesTheBattle) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  const float start = scene->GetTime();
  step(30);
  // The battle clock adds up frame times, so 30 frames are compared with a small tolerance for
  // rounding.
  EXPECT_NEAR(scene->GetTime() - start, 30 * engine::testing::kFrame, 1e-4);
  scene->EndGame(false);
  EXPECT_TRUE(Shows(ResultWnd::s_nWndType));
  const float ended = scene->GetTime();
  step(30);
  // EndGame opened the result window, which pauses the battle. The same 30 frames that moved the
  // clock before must now leave it exactly where it was.
  EXPECT_FLOAT_EQ(scene->GetTime(), ended);
}

TEST_F(GameSceneTest, WinNeedsAnEmptyEnemyMap) {
  // Uses Create and not Enter, because this stage has no waves and would be won in the first
  // updates, before an enemy could be added.
  const RefPtr<GameScene> scene = Create(kStageUnlocking);
  ASSERT_NE(scene, nullptr);
  const RefPtr<TestThing> enemy = TestThing::create(1, {300, 100});
  scene->AddToMainLayer(0, enemy);
  scene->AddToMainLayer(0, TestThing::create(0, {100, 100}));
  engine::Core::instance().replaceScene(scene);
  step(3);
  // Spawning has finished by now, so the enemy still in the map is the one thing holding back the
  // win. The unit does not count, as the win after the enemy's removal shows.
  ASSERT_TRUE(scene->GetSpawnManager()->IsSpawnOver());
  EXPECT_EQ(scene->GetGameState(), GameScene::s_nStatePlaying);
  enemy->removeFromParent();
  step();
  EXPECT_EQ(scene->GetGameState(), GameScene::s_nStateWin);
}

// EndGame compares the losses with the stage's two limits and pays the prize that belongs to the
// stars. With limits 1 and 3, a loss of 2 is above the first but within the second, which gives 2
// stars and 200.
TEST_F(GameSceneTest, StarsAndPrizeFollowTheUnitsLost) {
  struct Case {
    int lost;
    int stars;
    int prize;
  };
  // starLose1 1, starLose2 3.
  for (const Case& c : {Case{0, 3, 300}, Case{1, 3, 300}, Case{2, 2, 200}, Case{3, 2, 200},
                        Case{4, 1, 100}, Case{50, 1, 100}}) {
    // Prizes add up in the save data, so each case needs fresh progress for the money to equal a
    // single prize.
    FreshProgress();
    WinWith(kStageWithWaves, c.lost);
    EXPECT_EQ(save().GetStageStar(kStageWithWaves), c.stars) << "lost " << c.lost;
    EXPECT_EQ(save().GetGlobalData(false)->money, c.prize) << "lost " << c.lost;
  }
  // starLose1 0: no loss at all is needed for 3 stars; starLose2 2 still gives 2 at 2.
  for (const Case& c : {Case{0, 3, 30}, Case{1, 2, 20}, Case{2, 2, 20}, Case{3, 1, 10}}) {
    FreshProgress();
    WinWith(kStageStrict, c.lost);
    EXPECT_EQ(save().GetStageStar(kStageStrict), c.stars) << "lost " << c.lost;
    EXPECT_EQ(save().GetGlobalData(false)->money, c.prize) << "lost " << c.lost;
  }
}

TEST_F(GameSceneTest, WinRecordsStarsOnlyUpwardAndOpensTheNextStage) {
  // Losing 10 is above the second limit of 3, so this win earns 1 star and 100. The wins that
  // follow build on the same progress on purpose.
  WinWith(kStageWithWaves, 10);
  EXPECT_EQ(save().GetStageStar(kStageWithWaves), 1);
  EXPECT_EQ(save().GetMaxStageIndex(), 1);
  WinWith(kStageWithWaves, 0);
  EXPECT_EQ(save().GetStageStar(kStageWithWaves), 3);
  // Two losses are worth 2 stars. The stored 3 stay, but the prize follows this win and not the
  // record, so 200 is paid.
  WinWith(kStageWithWaves, 2);
  EXPECT_EQ(save().GetStageStar(kStageWithWaves), 3);
  EXPECT_EQ(save().GetMaxStageIndex(), 1);
  EXPECT_EQ(save().GetGlobalData(false)->money, 100 + 300 + 200);

  // Winning stage 2 would open stage 3. Since 4 is open already, the highest stage must not fall
  // back.
  EXPECT_TRUE(save().SetMaxStageIndex(4));
  WinWith(kStageUnlockElsewhere, 0);
  EXPECT_EQ(save().GetMaxStageIndex(), 4);
}

TEST_F(GameSceneTest, OnlyTheFirstEndCounts) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  scene->EndGame(true);
  scene->EndGame(true);
  scene->EndGame(false);
  EXPECT_EQ(scene->GetGameState(), GameScene::s_nStateWin);
  // One prize of 300 and not 600: the calls after the first are ignored, whether they report a win
  // or a loss.
  EXPECT_EQ(save().GetGlobalData(false)->money, 300);
}

TEST_F(GameSceneTest, TheAnalyticsHearTheStartAndTheOneEndOfEachBattle) {
  // Empties the bridge's report list, so the comparison below can cover the whole list and not
  // just its end.
  ActivityBridge::ResetForTest();
  const RefPtr<GameScene> won = Enter(kStageWithWaves);
  ASSERT_NE(won, nullptr);
  won->EndGame(true);
  // This contradicting second end must not reach the reports, just as it does not change the
  // battle's state.
  won->EndGame(false);
  const RefPtr<GameScene> lost = Enter(kStageStrict);
  ASSERT_NE(lost, nullptr);
  lost->EndGame(false);
  const std::string start = "StartLevel " + std::to_string(kStageWithWaves);
  const std::string again = "StartLevel " + std::to_string(kStageStrict);
  EXPECT_EQ(ActivityBridge::GetInstance()->GetReports(),
            (std::deque<std::string>{
                // The text is matched exactly, including the space after "won". A lost battle has
                // the word "default" in that place.
                start, "EndLevel " + std::to_string(kStageWithWaves) + " won ", again,
                "EndLevel " + std::to_string(kStageStrict) + " lost default"}));
}

TEST_F(GameSceneTest, WinWithTheUnlockInTheRosterOpensTheUnlockWindow) {
  const RefPtr<GameScene> scene = Enter(kStageUnlocking);
  ASSERT_NE(scene, nullptr);
  // Nothing calls EndGame here. The stage has neither waves nor enemies, so the steps inside Enter
  // win it.
  ASSERT_EQ(scene->GetGameState(), GameScene::s_nStateWin);
  // The win replaces unit 1000 in its roster slot with 1001 instead of adding a further unit.
  EXPECT_EQ(save().GetUnit().front(), 1001);
  EXPECT_EQ(save().GetMaxStageIndex(), kStageUnlocking + 1);
  EXPECT_TRUE(Shows(UnlockUnitWnd::s_nWndType));
  EXPECT_FALSE(Shows(ResultWnd::s_nWndType));
  // On the battle's canvas, where the window manager hands it the unlock message.
  const std::vector<RefPtr<engine::Node>> windows = scene->GetLayer(3)->children();
  const bool attached = std::any_of(windows.begin(), windows.end(), [](const auto& node) {
    const auto* wnd = dynamic_cast<WndBase*>(node.get());
    return wnd != nullptr && wnd->GetWndType() == UnlockUnitWnd::s_nWndType;
  });
  EXPECT_TRUE(attached);
  // The unlock window holds the battle.
  EXPECT_TRUE(scene->GetSpawnManager()->isPaused());
}

TEST_F(GameSceneTest, WinWithoutTheUnlockInTheRosterOpensTheResultWindow) {
  // Two ways for an unlock to come to nothing: unit 9000 is in no roster, and unit 3000 has no
  // upgrade record. Either way the win still counts, the roster stays as it was and the result
  // window opens in place of the unlock window.
  for (const int stage : {kStageUnlockElsewhere, kStageUnlockWithoutRecord}) {
    FreshProgress();
    const std::vector<int> roster = save().GetUnit();
    const RefPtr<GameScene> scene = Enter(stage);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetGameState(), GameScene::s_nStateWin) << "stage " << stage;
    EXPECT_EQ(save().GetUnit(), roster) << "stage " << stage;
    EXPECT_TRUE(Shows(ResultWnd::s_nWndType)) << "stage " << stage;
    EXPECT_FALSE(Shows(UnlockUnitWnd::s_nWndType)) << "stage " << stage;
  }
}

TEST_F(GameSceneTest, AWinTheStoreRefusesUnlocksNothingAndShowsTheResult) {
  // The settings must lie in a real file here, so that a second holder can lock them. The
  // in-memory store the other tests use cannot be locked from outside.
  const engine::testing::TestFolder folder;
  const std::string file = folder.path("settings.db");
  engine::testing::LockHolder rival(file);
  UIManager::ResetForTest();
  SaveDataCenter::ResetForTest();
  engine::SettingsStore::setShared(engine::SettingsStore::open(file, 50));
  // Progress is created and the roster read before the rival takes its lock. From hold on, the
  // store refuses what the battle tries to save.
  ASSERT_TRUE(save().Create());
  const std::vector<int> roster = save().GetUnit();
  ASSERT_TRUE(rival.hold());

  const RefPtr<GameScene> scene = Enter(kStageUnlocking);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->GetGameState(), GameScene::s_nStateWin);
  // A refused save must not leave progress that exists in memory alone: roster, highest stage,
  // stars and money all keep their old values. The scene still ends as won, so the player gets a
  // result window and is not stuck in the battle.
  EXPECT_EQ(save().GetUnit(), roster);
  EXPECT_EQ(save().GetMaxStageIndex(), 0);
  EXPECT_EQ(save().GetStageStar(kStageUnlocking), 0);
  EXPECT_EQ(save().GetMoney(), 0);
  EXPECT_TRUE(Shows(ResultWnd::s_nWndType));
  EXPECT_FALSE(Shows(UnlockUnitWnd::s_nWndType));
}

TEST_F(GameSceneTest, BackKeyShowsThePauseWindow) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  // Another key must do nothing, which shows that the scene compares the key code and does not
  // react to just any release.
  engine::Core::instance().events().dispatchKeyReleased(engine::keys::kBack + 1);
  EXPECT_FALSE(Shows(PauseWnd::s_nWndType));
  engine::Core::instance().events().dispatchKeyReleased(engine::keys::kBack);
  EXPECT_TRUE(Shows(PauseWnd::s_nWndType));
  EXPECT_TRUE(scene->GetSpawnManager()->isPaused());
}

TEST_F(GameSceneTest, UseItemWithNoneLeftChangesNothing) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  sGlobalData* global = save().GetGlobalData(true);
  global->itemNum[0] = 0;
  // A negative count has to be treated like zero. The check further down expects -1 to be left
  // alone and not lowered again.
  global->itemNum[2] = -1;
  ASSERT_TRUE(save().SaveGlobalData(global));
  int saves = 0;
  const RefPtr<engine::CustomListener> listener =
      engine::CustomListener::create("EVENT_GLOBALDATA_CHANGE", [&saves](void*) { ++saves; });
  // Added after the test's own SaveGlobalData, so that save is not counted and any event seen
  // later comes from UseItem.
  engine::Core::instance().events().addListener(listener, 1);

  // Items 0 and 2 have none left, while 3 and -1 are outside the range of items. All four return
  // false without a save.
  for (const int item : {0, 2, 3, -1}) EXPECT_FALSE(scene->UseItem(item)) << "item " << item;
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[0], 0);
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[1], 3);
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[2], -1);
  // The callback holds a reference to the local counter, so it must be gone from the shared
  // dispatcher before this function returns.
  engine::Core::instance().events().removeListener(listener.get());
}

TEST_F(GameSceneTest, UseItemTakesOneFromTheStoredCount) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  scene->SetBombPos(0, {100, 50});
  scene->SetBombPos(0, {120, 50});
  // The HUD has given the scene its six positions; the last point for an index holds.
  EXPECT_EQ(scene->GetBombPos().size(), 6u);
  EXPECT_EQ(scene->GetBombPos().at(0), (engine::Vec2{120, 50}));
  // Items start at 3 each. Items 0 and 2 are used once and end at 2, while item 1 is used twice
  // and ends at 1.
  for (const int item : {0, 1, 2}) EXPECT_TRUE(scene->UseItem(item)) << "item " << item;
  EXPECT_TRUE(scene->UseItem(1));

  // What was stored survives a new start.
  SaveDataCenter::ResetForTest();
  ASSERT_TRUE(save().Create());
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[0], 2);
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[1], 1);
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[2], 2);
}

TEST_F(GameSceneTest, UseItemWithoutUpgradeRecordStillTakesTheItem) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  sGlobalData* global = save().GetGlobalData(true);
  // No upgrade record exists under this id, so the item's strength cannot be looked up.
  global->itemUpgradeID[1] = 4242;
  ASSERT_TRUE(save().SaveGlobalData(global));

  // False here does not mean that nothing was consumed: the stored count of item 1 goes from 3 to
  // 2 even though the item had no effect.
  EXPECT_FALSE(scene->UseItem(1));
  SaveDataCenter::ResetForTest();
  ASSERT_TRUE(save().Create());
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[1], 2);
}

TEST_F(GameSceneTest, MinesAreLaidOnlyWhereNoLiveMineLies) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  // Every one of the HUD's six positions moved by the test.
  const std::map<int, engine::Vec2> positions{{0, {100, 80}},  {1, {200, 80}},  {2, {300, 80}},
                                              {3, {100, 180}}, {4, {200, 180}}, {5, {300, 180}}};
  // The indices are set out of order on purpose. Ids that still rise with the index then show that
  // the mines are laid by position index and not in the order the points arrived.
  for (const int index : {2, 0, 1, 5, 4, 3}) scene->SetBombPos(index, positions.at(index));
  auto* main = dynamic_cast<GameMainLayer*>(scene->GetLayer(1));
  ASSERT_NE(main, nullptr);

  ASSERT_TRUE(scene->UseItem(GameScene::s_nItemMine));
  int lastID = 0;
  for (const auto& [index, point] : positions) {
    const auto* mine = dynamic_cast<Mine*>(scene->GetThing(scene->GetMineID(index)));
    ASSERT_NE(mine, nullptr) << "position " << index;
    EXPECT_FLOAT_EQ(mine->GetDamage(), 50) << "position " << index;
    EXPECT_TRUE(mine->IsArmed()) << "position " << index;
    EXPECT_EQ(mine->position(), point) << "position " << index;
    // Mines share group 0 with the things sorted by depth, so laying them has to ask for a new
    // sort.
    EXPECT_EQ(mine->parent(), main->GetGroup(0)) << "position " << index;
    EXPECT_GT(mine->GetID(), lastID) << "laid in index order";
    lastID = mine->GetID();
  }
  EXPECT_TRUE(main->IsNeedSort());

  // Only the position whose mine has gone gets a new one.
  const int kept = scene->GetMineID(0);
  // With its mine gone from the registry, position 1 counts as free again. Position 0 must keep
  // its old id, which shows that a live mine is not replaced.
  scene->GetThing(scene->GetMineID(1))->removeFromParent();
  ASSERT_TRUE(scene->UseItem(GameScene::s_nItemMine));
  EXPECT_GT(scene->GetMineID(1), lastID);
  EXPECT_EQ(scene->GetMineID(0), kept);
  EXPECT_EQ(scene->GetThingByType(4).size(), 6u);

  // Every position taken: the item is used up all the same and nothing is laid.
  const int newest = scene->GetMineID(1);
  ASSERT_TRUE(scene->UseItem(GameScene::s_nItemMine));
  EXPECT_EQ(scene->GetMineID(1), newest);
  EXPECT_EQ(scene->GetThingByType(4).size(), 6u);
  // Three uses have taken the count from 3 to 0, including the last one, which laid no mine.
  EXPECT_EQ(save().GetGlobalData(false)->itemNum[0], 0);
}

TEST_F(GameSceneTest, FreezeAndRocketsTakeTheUpgradeRecord) {
  // The fixture enemies' skeleton, under the name their kind looks for.
  const std::string enemyFolder = std::string(VARNOK_TEST_FIXTURES) + "/enemies/Image/Enemy/";
  // The skeleton has to be in the shared factory before the enemies are created, because they
  // build their armature from it.
  ASSERT_TRUE(engine::ArmatureFactory::shared().loadData("Enemy1", enemyFolder + "skeleton.xml",
                                                         enemyFolder + "texture.xml"));
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  std::vector<RefPtr<Enemy>> enemies = {Enemy::CreateEnemy(1), Enemy::CreateEnemy(1)};
  for (const RefPtr<Enemy>& enemy : enemies) {
    ASSERT_NE(enemy, nullptr);
    enemy->setPosition({600, 100});
    scene->AddToMainLayer(0, enemy);
  }
  // Far more damage than needed, so this enemy is dead but still registered when the items are
  // used.
  enemies[1]->BeHurt(nullptr, 1000);
  // A unit among the enemies: its id must not turn up among the rocket targets below.
  scene->AddToMainLayer(0, TestThing::create(0, {100, 100}));

  ASSERT_TRUE(scene->UseItem(GameScene::s_nItemFreeze));
  EXPECT_EQ(enemies[0]->GetState(), Creature::s_nStateFreeze);
  EXPECT_FLOAT_EQ(enemies[0]->GetFreezeTime(), 3.0f);
  EXPECT_EQ(enemies[1]->GetState(), Creature::s_nStateDie) << "the dead stay dead";
  // The factory is shared by the whole process, so the data added above is taken out again. The
  // enemies already built go on without it.
  engine::ArmatureFactory::shared().removeData("Enemy1");
  ASSERT_TRUE(scene->UseItem(GameScene::s_nItemRocket));
  const GameScene::ThingMap& rockets = scene->GetThingByType(Rocket::s_nType);
  // At least 8 rockets fly even though there are only two enemies. Those without an enemy to aim
  // at carry target id 0 and are skipped when the targets are collected.
  ASSERT_GE(rockets.size(), 8u);
  std::vector<int> targets;
  for (const auto& [id, thing] : rockets) {
    const auto* rocket = dynamic_cast<Rocket*>(thing);
    ASSERT_NE(rocket, nullptr);
    EXPECT_FLOAT_EQ(rocket->GetDamage(), 80);
    if (rocket->GetTargetID() != 0) targets.push_back(rocket->GetTargetID());
  }
  // Each enemy is aimed at once. The dead one is included because it is still registered, unlike
  // with the freeze, which passes it over.
  EXPECT_EQ(targets, (std::vector<int>{enemies[0]->GetID(), enemies[1]->GetID()}));
}

TEST_F(GameSceneTest, AFingerCatchesTheCoinsLessThanFiftyUnitsAway) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  // Places a coin in group 2 and returns null if it could not be made. The lambda returns a value
  // and so cannot assert, which is why the four coins are checked together afterwards.
  const auto coinAt = [&scene](engine::Vec2 position, int value) {
    RefPtr<Coin> coin = Coin::create(1, value);
    if (coin) {
      coin->setPosition(position);
      scene->AddToMainLayer(2, coin);
    }
    return coin;
  };
  // Distances from the touch at (200, 200) are 0, 49.9 and exactly 50 for the first three coins.
  // The limit is strict, so the first two are caught for 1 + 10 = 11 and the third is not.
  const RefPtr<Coin> under = coinAt({200, 200}, 1);
  const RefPtr<Coin> near = coinAt({200, 249.9f}, 10);
  const RefPtr<Coin> atFifty = coinAt({250, 200}, 100);
  const RefPtr<Coin> onTheWay = coinAt({400, 210}, 1000);
  ASSERT_TRUE(under && near && atFifty && onTheWay);
  // Something other than a coin under the finger must not disturb the catch.
  scene->AddToMainLayer(0, TestThing::create(1, {200, 200}));
  const int money = scene->GetMoney();

  engine::EventDispatcher& events = engine::Core::instance().events();
  engine::Touch touch;
  touch.location = touch.startLocation = touch.previousLocation = {200, 200};
  events.dispatchTouchBegan(touch);
  EXPECT_EQ(scene->GetMoney(), money + 11);
  touch.previousLocation = touch.location;
  // The jump passes straight over the coin at (250, 200) without catching it: only the reported
  // point counts, not the line between two points. The coin at (400, 210) is 10 away from the new
  // point and adds 1000.
  touch.location = {400, 200};
  events.dispatchTouchMoved(touch);
  events.dispatchTouchEnded(touch);
  EXPECT_EQ(scene->GetMoney(), money + 1011);
  // A caught coin has its value set to 0, so 100 shows that this one was not touched.
  EXPECT_EQ(atFifty->GetValue(), 100);

  // Caught coins leave at the next step; the one left lies on.
  step();
  EXPECT_EQ(scene->GetThingByType(Coin::s_nType),
            (GameScene::ThingMap{{atFifty->GetID(), atFifty.get()}}));
}

TEST_F(GameSceneTest, TouchesReachTheWindowsToo) {
  const RefPtr<GameScene> scene = Enter(kStageWithWaves);
  ASSERT_NE(scene, nullptr);
  const RefPtr<engine::Node> button = engine::Node::create();
  // The button sits on the UI layer, where the windows live, so its listener stands for any window
  // control above the battle.
  scene->GetLayer(3)->addChild(button);
  std::vector<engine::Vec2> began;
  const RefPtr<engine::TouchListener> listener = engine::TouchListener::create();
  listener->onBegan = [&began](const engine::Touch& touch) {
    began.push_back(touch.location);
    return true;
  };
  engine::Core::instance().events().addListener(listener, button.get());
  const RefPtr<Coin> coin = Coin::create(1, 5);
  ASSERT_NE(coin, nullptr);
  coin->setPosition({200, 200});
  scene->AddToMainLayer(2, coin);

  engine::Touch touch;
  touch.location = touch.startLocation = touch.previousLocation = {210, 200};
  // The direct call catches the coin 10 units away and claims the touch. It does not go through
  // the dispatcher, so the button has heard nothing yet.
  EXPECT_TRUE(scene->OnTouchBegin(touch));
  engine::Core::instance().events().dispatchTouchBegan(touch);
  engine::Core::instance().events().dispatchTouchEnded(touch);
  // Exactly one entry, from the dispatched touch. The scene's own claim must not keep a touch from
  // the windows.
  EXPECT_EQ(began, (std::vector<engine::Vec2>{{210, 200}}));
  EXPECT_EQ(coin->GetValue(), 0);
}

}  // namespace
