#include "battle/SpawnManager.h"

#include "app/GameScene.h"
#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "save/SaveDataCenter.h"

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
  const bool allStarted = static_cast<size_t>(m_waveIndex) >= m_spawnInfo->waves.size();
  return allStarted && m_runningSets.empty();
}
