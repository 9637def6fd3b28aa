// app: GameScene, the scene of one battle: its four layers, the wave spawner, the registry of
// every live battle object by id and by type, the battle's money, clock and lost units, the
// win and loss checks, the end of the battle, the battle items and coin collection.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "battle/BroadPhase.h"
#include "battle/ThingRegistry.h"
#include "engine/base/Math.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"
#include "save/SaveDataCenter.h"

class GameMainLayer;
class SpawnManager;
class Thing;
struct sItemUpgradeInfo;
struct sStageInfo;

class GameScene : public engine::Scene, public ThingRegistry {
 public:
  static constexpr int s_nLayerCount = 4;
  // Thing types with a map of their own: 0 unit, 1 enemy, 2 bullet, 3 coin, 4 mine, 5 rocket.
  static constexpr int s_nThingTypeCount = 6;
  static constexpr int s_nStatePlaying = 0;
  static constexpr int s_nStateWin = 1;
  static constexpr int s_nStateLose = 2;
  // Battle items by index.
  static constexpr int s_nItemMine = 0;
  static constexpr int s_nItemFreeze = 1;
  static constexpr int s_nItemRocket = 2;
  // A coin this close to the finger (design units, exclusive) is caught.
  static constexpr float s_fCoinCatchRadius = 50;
  // The battle's speed: logic steps per drawn frame, 1-3, remembered in the settings store.
  static constexpr const char* s_szGameSpeedKey = "GameSpeed";
  static constexpr int s_nMaxGameSpeed = 3;

  using ThingMap = std::map<int, Thing*>;

  // The battle of the selected stage; null when that stage has no record or no spawn plan. A
  // failed creation leaves the previous battle scene, if any, the current one.
  static engine::RefPtr<GameScene> create();
  // The battle scene whose set-up ran last, until it is destroyed; null when there is none.
  static GameScene* GetInstance();
  // The gold a win with that many stars pays: prize1 for 3, prize2 for 2, prize3 otherwise.
  static int GetPrize(const sStageInfo& stage, int stars);
  // The stars a win pays when that many units were lost: 3 for at most starLose1, 2 for at most
  // starLose2, else 1.
  static int GetStars(const sStageInfo& stage, int lostUnits);
  // What winning the stage with that many stars records: the prize and, when the roster holds
  // the stage's unlock line and it has an upgrade record, the unlock. Stage and stars only for a
  // stage without a record.
  static sWinReward GetWinReward(int stage, int stars);

  // The stored speed; a missing value or one outside 1-3 reads as 1.
  static int GetStoredGameSpeed();

  bool init() override;
  // The stored speed takes effect as the battle enters.
  void onEnter() override;
  // The clock, coins caught by themselves while auto-collecting, and the win and loss checks while
  // the battle is being played.
  void update(float dt) override;
  // Things leaving with the scene may report to a newer battle scene; what is left of this
  // scene's registry goes with them. Frames go back to one logic step.
  void onExit() override;

  // --- Registry (things are owned by the scene tree, never by the maps) ---------------------
  // The id-ordered live things of the type; an empty map for a type outside 0-5.
  const ThingMap& GetThingByType(int type) const;
  const ThingMap& GetAllThing() const { return m_allThings; }
  // Null when no registered thing has the id (never one for id 0).
  Thing* GetThing(int id) const;
  // A known id changes nothing; a thing of a type outside 0-5 is only in the map of all things.
  void OnAddThing(int id, Thing* thing) override;
  // An unknown id changes nothing.
  void OnRemoveThing(int id, Thing* thing) override;
  void OnMoveThing(int id, Thing* thing) override;
  // The broad phase over the live things of the type, for the types that battle objects search
  // (units and enemies); null for the others. Owned by the scene.
  BroadPhase* GetBroadPhase(int type);

  // --- Layers ---------------------------------------------------------------------------------
  // 0 background, 1 main, 2 foreground, 3 UI; null for any other index. Non-owning.
  engine::Layer* GetLayer(int index) const;
  // Adds the node to group 0-3 of the main layer (group 0 is then depth-sorted). False, with
  // nothing added, for another group, a null node or one that has a parent already.
  bool AddToMainLayer(int group, const engine::RefPtr<engine::Node>& node);
  // Non-owning; the scene owns its spawner.
  SpawnManager* GetSpawnManager() const { return m_spawner; }

  // --- Battle state ---------------------------------------------------------------------------
  // Not clamped: buying a unit may take the money below 0.
  void AddMoney(int delta) { m_money += delta; }
  int GetMoney() const { return m_money; }
  // Seconds of unpaused battle.
  float GetTime() const { return m_time; }
  void AddLoseUnitNum(int n) { m_lostUnits += n; }
  int GetLoseUnitNum() const { return m_lostUnits; }
  // 0 playing, 1 won, 2 lost.
  int GetGameState() const { return m_state; }

  // Stores the speed (outside 1-3 counts as 1) and, while this battle runs and is being
  // played, steps its logic that many times a frame; faster than 1 the coins that have landed
  // are caught by themselves. The pause window and the guide call it with 1.
  void SetGameSpeed(int speed);
  int GetGameSpeed() const { return m_speed; }
  // Whether landed coins are caught without a touch; SetGameSpeed sets it.
  void SetCoinAutoCollect(bool on) { m_autoCollect = on; }
  bool IsCoinAutoCollect() const { return m_autoCollect; }

  // Forwarded to the spawner.
  void SetSpawnPosY(int lane, float y);
  // Inserts or replaces the mine position of that index.
  void SetBombPos(int index, engine::Vec2 point);
  const std::map<int, engine::Vec2>& GetBombPos() const { return m_bombPositions; }
  // The id of the last mine laid at the position; 0 when none was.
  int GetMineID(int index) const;

  // Fires item 0 (mines), 1 (freeze) or 2 (rockets) and takes one from the stored count. False
  // with nothing changed for another index or a count of 0 or less; false after the item was
  // taken when its upgrade record is missing.
  bool UseItem(int index);

  // Ends the battle as won (next stage, stars, prize, unlock, then the unlock or the result
  // window) or lost (the result window). Only the first call counts: the end is final.
  void EndGame(bool win);

  // --- Touches ---------------------------------------------------------------------------------
  // Both collect the coins near the finger; the touch goes on to the windows all the same.
  // Beginning claims the touch, so that its moves arrive.
  bool OnTouchBegin(const engine::Touch& touch);
  void OnTouchMove(const engine::Touch& touch);
  void OnTouchEnd(const engine::Touch& touch);

 protected:
  GameScene() = default;
  ~GameScene() override;

 private:
  // The battle scene that named itself the thing registry last, while it lives.
  static GameScene* s_pRegistered;

  bool SetUp();
  // The skeletons of the stage's enemy kinds and of the roster's units load with the scene
  // rather than with the first fighter of a kind, in the middle of a battle.
  static void PreloadFighters(const sStageInfo& stage);
  // The same for the files of the effects a battle shows: every effect but the backgrounds of
  // other stages. The scene holds the textures for as long as it lives.
  void PreloadEffects(const sStageInfo& stage);
  void WinGame(int stage);
  bool HasLiveMine(int index) const;
  void LayMines(const sItemUpgradeInfo& item);
  void FreezeEnemies(const sItemUpgradeInfo& item);
  void CatchCoinsAt(engine::Vec2 point);
  void CatchLandedCoins();
  void ApplySpeed() const;

  std::array<engine::Layer*, s_nLayerCount> m_layers{};
  GameMainLayer* m_mainLayer = nullptr;
  SpawnManager* m_spawner = nullptr;
  std::array<ThingMap, s_nThingTypeCount> m_thingsByType;
  // Units (type 0) and enemies (type 1), kept where they stand.
  std::array<BroadPhase, 2> m_nearby;
  std::vector<engine::RefPtr<engine::Texture>> m_preloaded;
  ThingMap m_allThings;
  int m_money = 0;
  float m_time = 0.0f;
  int m_lostUnits = 0;
  std::map<int, engine::Vec2> m_bombPositions;
  std::map<int, int> m_mineIds;
  int m_state = s_nStatePlaying;
  int m_speed = 1;
  bool m_autoCollect = false;
};
