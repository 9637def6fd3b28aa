/*
 * Keeps a count of lives and the start of the running refill period, and works out earned lives
 * from the wall clock instead of counting ticks, so time spent closed is credited by the first
 * Update after loading. Update and UseEnergy change the pair and store it through SaveDataCenter,
 * whose block must be loaded before Init reads it.
 */
#include "save/EnergyManager.h"

#include <algorithm>
#include <cstdint>

#include "app/Utils.h"
#include "engine/core/Core.h"
#include "engine/schedule/Scheduler.h"
#include "save/SaveDataCenter.h"

EnergyManager* EnergyManager::s_pInstance = nullptr;

EnergyManager* EnergyManager::GetInstance() {
  if (s_pInstance == nullptr) {
    s_pInstance = new EnergyManager;
    s_pInstance->retain();
  }
  return s_pInstance;
}

void EnergyManager::ResetForTest() {
  if (s_pInstance == nullptr) return;
  // Unscheduled before the release, because the scheduled lambda holds a raw pointer to the
  // manager.
  engine::Core::instance().scheduler().unscheduleAll(s_pInstance);
  s_pInstance->release();
  s_pInstance = nullptr;
}

bool EnergyManager::Init() {
  engine::Core::instance().scheduler().schedule(
      this, s_szUpdateKey, [this](float dt) { Update(dt); }, 1.0f);
  return LoadSavedData();
}

bool EnergyManager::LoadSavedData() {
  const sGlobalData* block = SaveDataCenter::GetInstance()->GetGlobalData(true);
  const int stored = block->energyUnitNum;
  const int begin = block->refillBeginTime;
  const int now = GetCurrentTimeS();
  // Both values must be 0: no lives with a begin time set is a player who spent them all, and that
  // state is kept.
  if (stored == 0 && begin == 0) {
    m_curEnergyUnitNum = s_nMaxEnergyUnitNum;
    m_refillBeginTime = 0;
    SaveEnergyData();
    return true;
  }
  m_curEnergyUnitNum = std::clamp(stored, 0, s_nMaxEnergyUnitNum);
  m_refillBeginTime = std::min(begin, now);
  if (m_curEnergyUnitNum != stored || m_refillBeginTime != begin) SaveEnergyData();
  return true;
}

void EnergyManager::Update(float /*dt*/) {
  if (m_curEnergyUnitNum >= s_nMaxEnergyUnitNum) return;
  const int now = GetCurrentTimeS();
  if (now < m_refillBeginTime) {
    // The clock was set back: the running period starts again from the new time.
    m_refillBeginTime = now;
    return;
  }
  const int64_t elapsed = int64_t{now} - m_refillBeginTime;
  if (elapsed < s_nOneUnitRefillTime) return;
  // Whole periods only: with 3 lives and 700 seconds elapsed, 2 are earned, the count becomes 5
  // and the begin time moves on by 600, leaving 100 seconds already counted.
  const int64_t earned = elapsed / s_nOneUnitRefillTime;
  if (m_curEnergyUnitNum + earned < s_nMaxEnergyUnitNum) {
    const int k = static_cast<int>(earned);
    m_curEnergyUnitNum += k;
    // The part of a period already run keeps counting.
    m_refillBeginTime += k * s_nOneUnitRefillTime;
  } else {
    // The begin time can stay stale here, since Update and RemainOf return early at the maximum
    // and the next UseEnergy sets a new one.
    m_curEnergyUnitNum = s_nMaxEnergyUnitNum;
  }
  // A refused write keeps the earned lives in memory; the next store carries them.
  SaveEnergyData();
}

bool EnergyManager::UseEnergy(int n) {
  if (n < 1 || m_curEnergyUnitNum < n) return false;
  const int lives = m_curEnergyUnitNum;
  const int begin = m_refillBeginTime;
  if (m_curEnergyUnitNum - n < s_nMaxEnergyUnitNum) m_refillBeginTime = GetCurrentTimeS();
  m_curEnergyUnitNum -= n;
  if (SaveEnergyData()) return true;
  // A spend the store did not keep is no spend: the battle must not start on it.
  m_curEnergyUnitNum = lives;
  m_refillBeginTime = begin;
  return false;
}

int EnergyManager::GetOneUnitRefillRemainTime() const {
  return RemainOf(s_nOneUnitRefillTime);
}

int EnergyManager::GetAllUnitRefillRemainTime() const {
  // With 6 lives the whole wait is 2 * 300 = 600 seconds, so 250 seconds into it 350 remain.
  return RemainOf(s_nOneUnitRefillTime * (s_nMaxEnergyUnitNum - m_curEnergyUnitNum));
}

int EnergyManager::RemainOf(int total) const {
  if (m_curEnergyUnitNum >= s_nMaxEnergyUnitNum) return 0;
  const int64_t elapsed = int64_t{GetCurrentTimeS()} - m_refillBeginTime;
  if (elapsed < 0) return total;
  return elapsed < total ? static_cast<int>(total - elapsed) : 0;
}

bool EnergyManager::SaveEnergyData() {
  return SaveDataCenter::GetInstance()->SaveEnergy(m_curEnergyUnitNum, m_refillBeginTime);
}
