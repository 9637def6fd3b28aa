/*
 * Turns a stage's spawn plan into enemies on the battle's lanes. StartSpawn lets update run; it
 * advances the clock, starts at most one due wave per frame and then steps every running set,
 * which calls Spawn when its gap has run out. Running sets point into the plan held by
 * m_spawnInfo, so that plan must stay in place while they run. Lanes need their spawn points from
 * SetSpawnPosY before enemies can appear on them.
 */
#include "battle/SpawnManager.h"

#include "app/GameMainLayer.h"
#include "app/GameScene.h"
#include "battle/enemy/Enemy.h"
#include "config/DataCenter.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "save/MetKinds.h"
#include "save/SaveDataCenter.h"

namespace {

constexpr int kEnemyType = 1;

// One entry of a non-empty list, chosen uniformly by the shared generator.
int Choose(const std::vector<int>& entries) {
  // The upper bound is inclusive, hence the -1; callers must rule out an empty list first. An
  // entry listed twice is twice as likely: {3, 3, 7} gives 3 in two draws of three.
  const int last = static_cast<int>(entries.size()) - 1;
  return entries[static_cast<size_t>(engine::Random::shared().integer(0, last))];
}

}  // namespace

engine::RefPtr<SpawnManager> SpawnManager::create() {
  return engine::initOrNull(new SpawnManager);
}

bool SpawnManager::init() {
  if (!Node::init()) return false;
  m_scene = GameScene::GetInstance();
  m_started = false;
  m_elapsed = 0.0f;
  m_waveIndex = 0;

  const int stage = SaveDataCenter::GetInstance()->GetSelStageIndex();
  const sStageInfo* stageInfo = DataCenter::GetInstance()->GetStageInfo(stage);
  if (stageInfo == nullptr) return false;
  m_spawnInfo = DataCenter::GetInstance()->GetSpawnInfo(stageInfo->spawnID);
  if (m_spawnInfo == nullptr) return false;

  m_totalDuration = 0.0f;
  for (const sSpawnInfo::sWaveInfo& wave : m_spawnInfo->waves) m_totalDuration += wave.duration;
  m_progress = 0.0f;
  scheduleUpdate();
  return true;
}

void SpawnManager::SetSpawnPosY(int lane, float y) {
  const float x = engine::Core::instance().visibleSize().width + s_fSpawnOffsetX;
  m_spawnPositions[lane] = {x, y};
}

engine::Vec2 SpawnManager::GetSpawnPos(int lane) const {
  const auto it = m_spawnPositions.find(lane);
  return it == m_spawnPositions.end() ? engine::Vec2{} : it->second;
}

bool SpawnManager::IsSpawnOver() const {
  // Says nothing about the enemies, which may still be alive when the last set ends.
  const bool allStarted = static_cast<size_t>(m_waveIndex) >= m_spawnInfo->waves.size();
  return allStarted && m_runningSets.empty();
}

void SpawnManager::update(float dt) {
  // The clock stands still while this returns, so wave times count only the seconds in which
  // spawning really runs.
  if (!m_started || m_scene == nullptr || GameScene::GetInstance() != m_scene) return;
  m_elapsed += dt;
  // Comes before the sets are run, so the sets of a wave started now already use up this frame's
  // dt.
  if (IsNextWaveDue()) NextWave();
  for (auto it = m_runningSets.begin(); it != m_runningSets.end();) {
    it = RunSet(*it, dt) ? std::next(it) : m_runningSets.erase(it);
  }
}

bool SpawnManager::IsNextWaveDue() const {
  const std::vector<sSpawnInfo::sWaveInfo>& waves = m_spawnInfo->waves;
  if (static_cast<size_t>(m_waveIndex) >= waves.size()) return false;
  if (m_elapsed >= waves[static_cast<size_t>(m_waveIndex)].time) return true;
  // A cleared field brings the next wave forward; the first one always waits for its time.
  return m_waveIndex > 0 && m_scene->GetThingByType(kEnemyType).empty() && m_runningSets.empty();
}

void SpawnManager::NextWave() {
  const std::vector<sSpawnInfo::sWaveInfo>& waves = m_spawnInfo->waves;
  if (static_cast<size_t>(m_waveIndex) >= waves.size()) return;
  const sSpawnInfo::sWaveInfo& wave = waves[static_cast<size_t>(m_waveIndex)];
  for (const sSpawnInfo::sSetInfo& set : wave.sets) {
    sRunningSet running;
    running.delayLeft = set.delay;
    // A set without a duration of its own lasts as long as its wave.
    running.durationLeft = set.duration > 0 ? set.duration : wave.duration;
    running.nextSpawnIn = 0.0f;
    running.set = &set;
    m_runningSets.push_back(running);
  }
  // Raised before the event goes out, so the first wave is reported as 1. With waves of 20, 30 and
  // 50 seconds, the second one reports a progress of 0.5.
  m_waveIndex += 1;
  // A plan whose waves all last 0 seconds has no share to hand out.
  if (m_totalDuration > 0) m_progress += wave.duration / m_totalDuration;
  sNextWaveInfo info;
  info.wave = m_waveIndex;
  info.progress = m_progress;
  info.duration = wave.duration;
  engine::Core::instance().events().dispatchCustomEvent(s_szNextWaveEvent, &info);
}

bool SpawnManager::RunSet(sRunningSet& running, float dt) {
  // The duration also runs during the delay: a set with delay 2 and duration 10 spawns for about 8
  // seconds, and one whose delay is not shorter than its duration never spawns.
  running.durationLeft -= dt;
  if (running.durationLeft <= 0) return false;
  running.delayLeft -= dt;
  if (running.delayLeft > 0) return true;
  running.nextSpawnIn -= dt;
  if (running.nextSpawnIn > 0) return true;
  Spawn(running);
  return true;
}

void SpawnManager::Spawn(sRunningSet& running) {
  const sSpawnInfo::sSetInfo& set = *running.set;
  engine::Random& random = engine::Random::shared();
  // Drawn before the checks below, so a set that cannot spawn logs once per gap instead of on
  // every frame. Times of 2 and 5 with a draw of 0.5 give 3.5 seconds. The value replaces what was
  // left, so a long frame yields one enemy per set, not several.
  running.nextSpawnIn = set.time[0] + random.real(0.0f, 1.0f) * (set.time[1] - set.time[0]);
  if (set.enemyID.empty() || set.posIndex.empty()) {
    engine::logWarning("battle", "Config/SpawnConfig.xml: plan %d has a set without %s",
                       m_spawnInfo->id, set.enemyID.empty() ? "enemies" : "lanes");
    return;
  }
  const int enemyID = Choose(set.enemyID);
  const int lane = Choose(set.posIndex);
  if (!HasSpawnPos(lane)) {
    engine::logWarning("battle",
                       "Config/SpawnConfig.xml: plan %d spawns on lane %d, which has no "
                       "spawn point",
                       m_spawnInfo->id, lane);
    return;
  }
  engine::RefPtr<Enemy> enemy = Enemy::CreateEnemy(enemyID);
  if (!enemy) return;
  engine::Vec2 position = GetSpawnPos(lane);
  // Maps the draw from 0..1 to -3..3 around the lane: 0.25 gives -1.5.
  position.y += random.real(0.0f, 1.0f) * 2 * s_fSpawnJitterY - s_fSpawnJitterY;
  enemy->setPosition(position);
  m_scene->AddToMainLayer(GameMainLayer::s_nSortedGroup, enemy);
  MetKinds::MarkEnemy(enemy->GetInfo()->type);
}
