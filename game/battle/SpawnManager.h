// battle: SpawnManager, the battle's wave spawner: it holds the selected stage's spawn plan,
// the lanes' spawn points and the spawn sets of the waves that have started.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "config/ConfigRecords.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"

class GameScene;

class SpawnManager : public engine::Node {
 public:
  // Spawn points lie this far right of the visible area.
  static constexpr float s_fSpawnOffsetX = 50;
  // A spawned enemy's y lies within this many units of its lane's spawn point.
  static constexpr float s_fSpawnJitterY = 3;
  // Dispatched as each wave starts, with an sNextWaveInfo as user data.
  static constexpr const char* s_szNextWaveEvent = "EVENT_NEXT_WAVE";

  // The user data of the next-wave event, valid only during the dispatch.
  struct sNextWaveInfo {
    int32_t wave = 0;       // 1 for the first wave
    float progress = 0.0f;  // the share of the plan covered once this wave has started
    float duration = 0.0f;  // this wave's duration, in seconds
  };
  static_assert(sizeof(sNextWaveInfo) == 12, "the next-wave record is three 4-byte fields");

  // One spawn set of a started wave, until its duration has run down.
  struct sRunningSet {
    float delayLeft = 0.0f;                     // seconds before the set's first enemy
    float durationLeft = 0.0f;                  // seconds until the set ends
    float nextSpawnIn = 0.0f;                   // seconds until the next enemy
    const sSpawnInfo::sSetInfo* set = nullptr;  // owned by DataCenter
  };

  // A spawner for the selected stage's plan, not yet started; null when the selected stage has
  // no record or its spawnID names no plan.
  static engine::RefPtr<SpawnManager> create();

  // Remembers the current battle scene (null outside a battle), takes the plan and its total
  // duration, and switches the per-frame update on.
  bool init() override;
  // Starts waves by time, or early once the field is clear, and runs the sets of the started
  // waves; only while started and while its battle scene is the current one.
  void update(float dt) override;

  // Spawning runs from now on.
  void StartSpawn() { m_started = true; }
  // Spawning halts where it stands.
  void EndSpawn() { m_started = false; }
  bool IsStarted() const { return m_started; }

  // The lane's spawn point becomes (visible width + 50, y).
  void SetSpawnPosY(int lane, float y);
  // (0, 0) for a lane never set. Nothing spawns on such a lane: at (0, 0) an enemy would stand
  // on the left edge and lose the battle at once.
  engine::Vec2 GetSpawnPos(int lane) const;
  bool HasSpawnPos(int lane) const { return m_spawnPositions.count(lane) != 0; }

  // Starts the next wave of the plan: its sets join the running ones, the progress grows by its
  // share and the next-wave event goes out. Nothing happens once every wave has started.
  void NextWave();

  // Every wave of the plan has started and every set of theirs has ended; true at once for a
  // plan without waves.
  bool IsSpawnOver() const;

  // Waves started so far.
  int GetWaveIndex() const { return m_waveIndex; }
  // Seconds since spawning started.
  float GetElapsed() const { return m_elapsed; }
  // The sum of the waves' durations, in seconds.
  float GetTotalDuration() const { return m_totalDuration; }
  // The share of the total duration covered by the waves started so far (0 to 1).
  float GetProgress() const { return m_progress; }
  // Owned by DataCenter; never null once the set-up has succeeded.
  const sSpawnInfo* GetSpawnInfo() const { return m_spawnInfo; }
  const std::list<sRunningSet>& GetRunningSets() const { return m_runningSets; }

 protected:
  SpawnManager() = default;

 private:
  // Whether the wave due now (by time, or by a clear field) may start.
  bool IsNextWaveDue() const;
  // Runs one set for the frame; false once the set has ended.
  bool RunSet(sRunningSet& running, float dt);
  // Draws the next gap, then creates and places one of the set's enemies on one of its lanes.
  void Spawn(sRunningSet& running);

  // The scene the spawner serves; spawning stops once another battle scene is the current one.
  // Not owned: the scene owns the spawner.
  GameScene* m_scene = nullptr;
  bool m_started = false;
  float m_elapsed = 0.0f;
  int m_waveIndex = 0;
  const sSpawnInfo* m_spawnInfo = nullptr;
  float m_totalDuration = 0.0f;
  float m_progress = 0.0f;
  std::map<int, engine::Vec2> m_spawnPositions;
  std::list<sRunningSet> m_runningSets;
};
