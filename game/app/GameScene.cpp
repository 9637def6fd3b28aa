/*
 * Runs one battle: it builds the layers, keeps track of the things on the field, and decides when
 * the battle is won or lost. init registers the scene as the current ThingRegistry before anything
 * else is built, and puts the earlier registration back if the set-up fails. Things report through
 * OnAddThing, OnMoveThing and OnRemoveThing, and the tables these fill are what update, the items
 * and the touches read. The state leaves "playing" once, through EndGame, which also drops the
 * speed to 1 and brings up the closing window.
 */
#include "app/GameScene.h"

#include <algorithm>
#include <set>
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
#include "battle/Unit.h"
#include "battle/enemy/Enemy.h"
#include "bridge/ActivityBridge.h"
#include "config/DataCenter.h"
#include "engine/base/Log.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "fx/ParticleManager.h"
#include "guide/GuidManager.h"
#include "save/SaveDataCenter.h"
#include "ui/ResultWnd.h"
#include "ui/UIManager.h"
#include "ui/UnlockUnitWnd.h"
#include "ui/WndBase.h"

namespace {

// These are the values Thing::GetType returns for enemies and coins, used as indexes into the
// tables by type.
constexpr int kEnemyType = 1;
constexpr int kCoinType = 3;

// The stored global block, or the working copy before anything was stored.
sGlobalData* StoredGlobalData() {
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  sGlobalData* block = save->GetGlobalData(false);
  return block != nullptr ? block : save->GetGlobalData(true);
}

}  // namespace

// Any star count other than 3 or 2 pays prize3.
int GameScene::GetPrize(const sStageInfo& stage, int stars) {
  if (stars == 3) return stage.prize1;
  return stars == 2 ? stage.prize2 : stage.prize3;
}

// A stored speed outside 1 to s_nMaxGameSpeed reads as 1, so a bad value in the store cannot reach
// the frame loop.
int GameScene::GetStoredGameSpeed() {
  const int speed = engine::SettingsStore::shared().getInt(s_szGameSpeedKey, 1);
  return speed >= 1 && speed <= s_nMaxGameSpeed ? speed : 1;
}

// The current registry again, but already typed as a GameScene. It owns nothing and must be set
// wherever the current registry is set here.
GameScene* GameScene::s_pRegistered = nullptr;

engine::RefPtr<GameScene> GameScene::create() {
  return engine::initOrNull(new GameScene);
}

GameScene* GameScene::GetInstance() {
  // Every battle object asks each frame: a comparison instead of a cross cast.
  const ThingRegistry* current = ThingRegistry::Current();
  // Null as soon as some other registry is current, even while s_pRegistered still points to a
  // scene.
  return current != nullptr && current == s_pRegistered ? s_pRegistered : nullptr;
}

GameScene::~GameScene() {
  ThingRegistry::ClearCurrent(this);
  // A scene destroyed after a newer one has registered leaves the newer one's pointer alone.
  if (s_pRegistered == this) s_pRegistered = nullptr;
}

bool GameScene::init() {
  // A battle that cannot be set up must not take the singleton from the one still running.
  ThingRegistry* previous = ThingRegistry::Current();
  if (SetUp()) return true;
  ThingRegistry::SetCurrent(previous);
  // The cast gives null when there was no earlier registry or when it was not a GameScene, which
  // GetInstance then reports as no battle.
  s_pRegistered = dynamic_cast<GameScene*>(previous);
  return false;
}

// Builds the battle in an order that matters and returns false at the first part that cannot be
// made. It does not undo the registration itself; init does that.
bool GameScene::SetUp() {
  if (!Scene::init()) return false;
  // Registered first, so that GetInstance already answers with this scene while the spawner,
  // layers and HUD below are being made.
  ThingRegistry::SetCurrent(this);
  s_pRegistered = this;
  WndBase::SetBattleSceneHook([] { return static_cast<engine::Node*>(GameScene::GetInstance()); });

  const int stage = SaveDataCenter::GetInstance()->GetSelStageIndex();
  const sStageInfo* stageInfo = DataCenter::GetInstance()->GetStageInfo(stage);
  if (stageInfo == nullptr) return false;
  m_money = stageInfo->initMoney;
  m_state = s_nStatePlaying;
  m_time = 0.0f;
  m_lostUnits = 0;
  m_speed = GetStoredGameSpeed();
  // Automatic coin collection follows from the speed: off at 1, on at 2 and above.
  m_autoCollect = m_speed > 1;

  PreloadFighters(*stageInfo);
  PreloadEffects(*stageInfo);
  ActivityBridge::GetInstance()->StartLevel(stage);
  engine::RefPtr<SpawnManager> spawner = SpawnManager::create();
  if (!spawner) return false;
  spawner->StartSpawn();
  addChild(spawner);
  m_spawner = spawner.get();

  engine::RefPtr<GameBackgroundLayer> background = GameBackgroundLayer::create();
  engine::RefPtr<GameMainLayer> main = GameMainLayer::create();
  engine::RefPtr<GameForegroundLayer> foreground = GameForegroundLayer::create();
  if (!background || !main || !foreground) return false;
  addChild(background);
  addChild(main);
  addChild(foreground);
  // Plain pointers to layers that the scene holds as children. Slot 3 stays null until the UI
  // layer exists, so GetLayer(3) returns null while that layer is being created.
  m_layers = {background.get(), main.get(), foreground.get(), nullptr};
  m_mainLayer = main.get();
  // The UI layer comes last of the layers: it takes the window canvas as it is made, and the
  // HUD it shows then reaches the other layers.
  engine::RefPtr<GameUILayer> ui = GameUILayer::create();
  if (!ui) return false;
  addChild(ui);
  m_layers[3] = ui.get();

  // In front of the windows, so it sees each touch first; it swallows none, so they see it too.
  engine::RefPtr<engine::Node> touchNode = engine::Node::create();
  if (!touchNode) return false;
  addChild(touchNode);
  const engine::RefPtr<engine::TouchListener> touches = engine::TouchListener::create();
  touches->swallowTouches = false;
  touches->onBegan = [this](const engine::Touch& touch) { return OnTouchBegin(touch); };
  touches->onMoved = [this](const engine::Touch& touch) { OnTouchMove(touch); };
  touches->onEnded = [this](const engine::Touch& touch) { OnTouchEnd(touch); };
  engine::Core::instance().events().addListener(touches, touchNode.get());

  scheduleUpdate();
  // On top of everything, so that a lesson sees each touch before the battle does.
  if (engine::RefPtr<GuidManager> guide = GuidManager::create()) addChild(guide);
  return true;
}

// Loads the files of each fighter kind this battle can show, so the first appearance does not have
// to. Both halves remember the kinds already seen: if enemies 4 and 7 are both of type 2, only 4
// makes a preview. Ids without a record are skipped.
void GameScene::PreloadFighters(const sStageInfo& stage) {
  DataCenter* data = DataCenter::GetInstance();
  std::set<int> kinds;
  if (const sSpawnInfo* spawn = data->GetSpawnInfo(stage.spawnID)) {
    for (const sSpawnInfo::sWaveInfo& wave : spawn->waves) {
      for (const sSpawnInfo::sSetInfo& set : wave.sets) {
        for (const int id : set.enemyID) {
          const sEnemyInfo* enemy = data->GetEnemyInfo(id);
          // One armature of each kind loads the kind's files; it is dropped at once.
          if (enemy != nullptr && kinds.insert(enemy->type).second) Enemy::CreatePreview(id);
        }
      }
    }
  }
  // The roster holds upgrade ids, not unit ids, so each goes through its upgrade record to a unit
  // and then to that unit's type.
  std::set<int> units;
  for (const int upgradeID : SaveDataCenter::GetInstance()->GetUnit()) {
    const sUnitUpgradeInfo* upgrade = data->GetUnitUpgradeInfo(upgradeID);
    const sUnitInfo* unit = upgrade != nullptr ? data->GetUnitInfo(upgrade->unitID) : nullptr;
    if (unit != nullptr && units.insert(unit->type).second) Unit::CreatePreview(unit->id);
  }
}

// Preloads every effect except the backgrounds that only other stages use. With backgrounds "a",
// "b", "a" and a selected stage using "a", only "b" is left out.
void GameScene::PreloadEffects(const sStageInfo& stage) {
  std::set<std::string> otherBackgrounds;
  DataCenter* data = DataCenter::GetInstance();
  // Ends at the first index without a record, so stage records must run from 0 without gaps.
  for (int index = 0; const sStageInfo* other = data->GetStageInfo(index); ++index) {
    if (other->bg != stage.bg) otherBackgrounds.insert(other->bg);
  }
  ParticleManager* effects = ParticleManager::GetInstance();
  for (const std::string& id : effects->GetParticleIds()) {
    if (otherBackgrounds.count(id) == 0) effects->Preload(id, &m_preloaded);
  }
}

void GameScene::onEnter() {
  Scene::onEnter();
  // ApplySpeed does nothing while the scene is not running, so the speed read in SetUp takes
  // effect only from here.
  ApplySpeed();
}

void GameScene::update(float dt) {
  // The clock goes on counting after the battle has ended; everything below it stops.
  m_time += dt;
  if (m_state != s_nStatePlaying) return;
  if (m_autoCollect) CatchLandedCoins();
  const ThingMap& enemies = GetThingByType(kEnemyType);
  // Winning needs both conditions: an empty field between two waves is not a win while the spawner
  // still has enemies to send.
  if (m_spawner->IsSpawnOver() && enemies.empty()) {
    EndGame(true);
    return;
  }
  for (const auto& [id, enemy] : enemies) {
    // One enemy at or past the left edge loses the battle. The return leaves the loop at once,
    // since the battle is already decided.
    if (enemy->position().x <= 0) {
      EndGame(false);
      return;
    }
  }
}

void GameScene::onExit() {
  Scene::onExit();
  // A newer battle (a retry) entered before this one leaves and keeps its own speed.
  if (GetInstance() == this) engine::Core::instance().setLogicSteps(1);
  // These tables hold plain pointers to the things, so all of them are emptied together and no
  // lookup can hand one out after the scene has left.
  m_allThings.clear();
  for (ThingMap& things : m_thingsByType) things.clear();
  for (BroadPhase& index : m_nearby) index.Clear();
}

const GameScene::ThingMap& GameScene::GetThingByType(int type) const {
  // Static, because the function returns a reference and an unknown type still needs an empty map
  // that outlives the call.
  static const ThingMap kNone;
  if (type < 0 || type >= s_nThingTypeCount) return kNone;
  return m_thingsByType[static_cast<size_t>(type)];
}

Thing* GameScene::GetThing(int id) const {
  const auto it = m_allThings.find(id);
  return it == m_allThings.end() ? nullptr : it->second;
}

void GameScene::OnAddThing(int id, Thing* thing) {
  // The first thing registered under an id keeps it; a second one with the same id is ignored in
  // every table.
  if (thing == nullptr || !m_allThings.emplace(id, thing).second) return;
  const int type = thing->GetType();
  // A thing whose type is outside the range is still found by GetThing, but by no lookup by type.
  if (type >= 0 && type < s_nThingTypeCount) {
    m_thingsByType[static_cast<size_t>(type)][id] = thing;
  }
  if (BroadPhase* index = GetBroadPhase(type)) index->Track(thing);
}

void GameScene::OnRemoveThing(int id, Thing* thing) {
  m_allThings.erase(id);
  if (thing == nullptr) return;
  // The type picks the tables to clean, so a thing must report the same type here as when it was
  // added.
  const int type = thing->GetType();
  if (type >= 0 && type < s_nThingTypeCount) m_thingsByType[static_cast<size_t>(type)].erase(id);
  if (BroadPhase* index = GetBroadPhase(type)) index->Remove(id);
}

void GameScene::OnMoveThing(int id, Thing* thing) {
  if (BroadPhase* index = GetBroadPhase(thing->GetType())) index->MarkMoved(id);
}

// Null for a type that has no position index; the callers then skip the tracking.
BroadPhase* GameScene::GetBroadPhase(int type) {
  if (type < 0 || static_cast<size_t>(type) >= m_nearby.size()) return nullptr;
  return &m_nearby[static_cast<size_t>(type)];
}

engine::Layer* GameScene::GetLayer(int index) const {
  if (index < 0 || index >= s_nLayerCount) return nullptr;
  return m_layers[static_cast<size_t>(index)];
}

bool GameScene::AddToMainLayer(int group, const engine::RefPtr<engine::Node>& node) {
  return m_mainLayer->AddToLayer(group, node);
}

void GameScene::SetSpawnPosY(int lane, float y) {
  m_spawner->SetSpawnPosY(lane, y);
}

// A second call for the same index moves that point. LayMines later puts a mine on each point
// recorded here.
void GameScene::SetBombPos(int index, engine::Vec2 point) {
  m_bombPositions[index] = point;
}

// Returns 0 when no mine was ever laid at the index. The id stays after the mine is gone, so
// HasLiveMine also looks it up among the registered things.
int GameScene::GetMineID(int index) const {
  const auto it = m_mineIds.find(index);
  return it == m_mineIds.end() ? 0 : it->second;
}

// Spends one item and carries out its effect. The lower count is saved before the effect starts,
// so no effect is seen for an item whose use was not stored.
bool GameScene::UseItem(int index) {
  if (index < s_nItemMine || index > s_nItemRocket) return false;
  sGlobalData* global = StoredGlobalData();
  if (global->itemNum[index] <= 0) return false;
  global->itemNum[index] -= 1;
  // An item the store would not take stays unused.
  if (!SaveDataCenter::GetInstance()->SaveGlobalData(global)) return false;

  const sItemUpgradeInfo* item =
      DataCenter::GetInstance()->GetItemUpgradeInfo(global->itemUpgradeID[index]);
  if (item == nullptr) return false;
  switch (index) {
    case s_nItemMine:
      LayMines(*item);
      break;
    case s_nItemFreeze:
      FreezeEnemies(*item);
      break;
    // The range check at the top leaves only the rocket for this case.
    default:
      Rocket::GeneralRocket(item->damage);
      break;
  }
  return true;
}

bool GameScene::HasLiveMine(int index) const {
  const auto it = m_mineIds.find(index);
  return it != m_mineIds.end() && GetThing(it->second) != nullptr;
}

// Fills only the free points: with three points and a live mine on the first, two mines are laid.
void GameScene::LayMines(const sItemUpgradeInfo& item) {
  for (const auto& [index, point] : m_bombPositions) {
    if (HasLiveMine(index)) continue;
    engine::RefPtr<Mine> mine = Mine::create(item.damage);
    if (!mine) continue;
    mine->setPosition(point);
    // The id is noted only when the layer took the mine; otherwise the point stays free for the
    // next use.
    if (AddToMainLayer(GameMainLayer::s_nSortedGroup, mine)) m_mineIds[index] = mine->GetID();
  }
}

void GameScene::FreezeEnemies(const sItemUpgradeInfo& item) {
  for (const auto& [id, thing] : GetThingByType(kEnemyType)) {
    if (auto* enemy = dynamic_cast<Enemy*>(thing)) enemy->BeFreeze(item.time);
  }
}

// Catches all coins nearer than the radius, not just the closest; a coin exactly at the radius is
// left. It walks the live table of coins, not a copy.
void GameScene::CatchCoinsAt(engine::Vec2 point) {
  for (const auto& [id, coin] : GetThingByType(kCoinType)) {
    if (coin->position().distance(point) >= s_fCoinCatchRadius) continue;
    if (auto* caught = dynamic_cast<Coin*>(coin)) caught->BeCatch();
  }
}

void GameScene::CatchLandedCoins() {
  for (const auto& [id, coin] : GetThingByType(kCoinType)) {
    // A coin still jumping onto the field is caught once it lies there.
    if (coin->runningActionCount() != 0) continue;
    if (auto* caught = dynamic_cast<Coin*>(coin)) caught->BeCatch();
  }
}

// A speed out of range becomes 1. When the store refuses the value, the battle still runs at the
// new speed and only the next reading of the setting misses it.
void GameScene::SetGameSpeed(int speed) {
  m_speed = speed >= 1 && speed <= s_nMaxGameSpeed ? speed : 1;
  m_autoCollect = m_speed > 1;
  if (!engine::SettingsStore::shared().setInt(s_szGameSpeedKey, m_speed)) {
    engine::logWarning("GameScene", "settings store: the game speed %d was not stored", m_speed);
  }
  ApplySpeed();
}

// Every change of m_state or m_speed must be followed by this call. A battle that has ended runs
// at 1 whatever speed was chosen, so the closing windows are not sped up.
void GameScene::ApplySpeed() const {
  if (!isRunning()) return;
  engine::Core::instance().setLogicSteps(m_state == s_nStatePlaying ? m_speed : 1);
}

// A press and each move after it both catch coins, so a finger drawn across the field gathers them
// along the way.
bool GameScene::OnTouchBegin(const engine::Touch& touch) {
  CatchCoinsAt(touch.location);
  return true;
}

void GameScene::OnTouchMove(const engine::Touch& touch) {
  CatchCoinsAt(touch.location);
}

void GameScene::OnTouchEnd(const engine::Touch& /*touch*/) {}

void GameScene::EndGame(bool win) {
  // Only the first result counts; a later call cannot report the level again or pay a second
  // reward.
  if (m_state != s_nStatePlaying) return;
  const int stage = SaveDataCenter::GetInstance()->GetSelStageIndex();
  if (win) {
    WinGame(stage);
    return;
  }
  ActivityBridge::GetInstance()->EndLevel(stage, false, "default");
  // The state changes before ApplySpeed, which reads it to choose between the battle's speed and
  // 1.
  m_state = s_nStateLose;
  ApplySpeed();
  UIManager::GetInstance()->ShowWndByType(ResultWnd::s_nWndType);
}

// With starLose1 = 0 and starLose2 = 2, losing no unit gives 3 stars, losing one or two gives 2,
// and losing more gives 1. The first limit must not exceed the second, or 2 stars can never be
// earned.
int GameScene::GetStars(const sStageInfo& stage, int lostUnits) {
  if (lostUnits <= stage.starLose1) return 3;
  return lostUnits <= stage.starLose2 ? 2 : 1;
}

// Works out the reward without storing anything; WinGame passes it to RecordWin. A stage without a
// record gives just the stage and stars.
sWinReward GameScene::GetWinReward(int stage, int stars) {
  sWinReward reward;
  reward.stage = stage;
  reward.stars = stars;
  const sStageInfo* stageInfo = DataCenter::GetInstance()->GetStageInfo(stage);
  if (stageInfo == nullptr) return reward;
  reward.prize = GetPrize(*stageInfo, stars);
  // The id names the upgrade record that must already be in the roster, and nextID is the one
  // offered for it. With unlock 11 and nextID 12, a roster without 11 gets no unlock, while the
  // prize is still paid.
  const int unlock = stageInfo->unlockUnit;
  const sUnitUpgradeInfo* unlockInfo =
      unlock > 0 ? DataCenter::GetInstance()->GetUnitUpgradeInfo(unlock) : nullptr;
  const std::vector<int>& roster = SaveDataCenter::GetInstance()->GetUnit();
  // Without its upgrade record the unlock has nothing to put in the roster, so it is skipped
  // rather than writing an id that names no unit line.
  if (unlockInfo != nullptr && std::find(roster.begin(), roster.end(), unlock) != roster.end()) {
    reward.unlockID = unlock;
    reward.nextID = unlockInfo->nextID;
  }
  return reward;
}

// Reports the win, stores its reward and opens one closing window: the unlock window when a unit
// was gained and stored, otherwise the result window.
void GameScene::WinGame(int stage) {
  ActivityBridge::GetInstance()->EndLevel(stage, true, "");
  m_state = s_nStateWin;
  ApplySpeed();
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  const sStageInfo* stageInfo = DataCenter::GetInstance()->GetStageInfo(stage);
  UIManager* ui = UIManager::GetInstance();
  if (stageInfo == nullptr) {
    // Without a record the win still opens the next stage; the save data logs a refusal, and
    // the battle ends either way.
    static_cast<void>(save->SetMaxStageIndex(stage + 1));
    ui->ShowWndByType(ResultWnd::s_nWndType);
    return;
  }
  const sWinReward reward = GetWinReward(stage, GetStars(*stageInfo, m_lostUnits));
  // Stage, stars, gold and unlock land together; a refused win unlocks nothing to show.
  if (save->RecordWin(reward) && reward.unlockID > 0) {
    ui->ShowWndByType(UnlockUnitWnd::s_nWndType);
    // The window is told the id gained, nextID, not the one it follows from.
    ui->OnMsgByType(UnlockUnitWnd::s_nWndType, "", reward.nextID, 0);
    return;
  }
  ui->ShowWndByType(ResultWnd::s_nWndType);
}
