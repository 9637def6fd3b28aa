// save: EnergyManager, the player's lives: one spent per battle started, one refilled every 300
// seconds of wall-clock time up to 8, counting the time the game was closed. The count and the
// refill's begin time live in the global block of the save data.
#pragma once

#include "engine/base/Ref.h"

class EnergyManager : public engine::Ref {
 public:
  static constexpr int s_nMaxEnergyUnitNum = 8;
  static constexpr int s_nOneUnitRefillTime = 300;
  // The scheduler key of the once-a-second refill step.
  static constexpr const char* s_szUpdateKey = "EnergyUpdate";

  // The process-wide manager (lives 0, begin time 0), created on the first call and never
  // released.
  static EnergyManager* GetInstance();
  // Test hook: drops the manager and its refill step; the next GetInstance() makes a fresh one.
  static void ResetForTest();

  // Schedules Update every second on the engine's scheduler, then LoadSavedData(); true.
  bool Init();
  // Reads the lives and the begin time from the global block. A new player (both 0) gets full
  // lives, stored. Lives outside 0-8 are brought into range, and a begin time later than now
  // (a clock set back while the game was closed) restarts the period now; both stored.
  // True, also when the store refuses the write (the values stay in memory).
  bool LoadSavedData();
  // The refill step: lives earned since the begin time, at most up to the maximum.
  void Update(float dt);
  // Spends n lives; false, with nothing changed, when fewer are left, n is below 1 or the
  // store refuses the write. A spend that leaves the lives below the maximum restarts the
  // period now.
  bool UseEnergy(int n);

  int GetCurEnergyUnitNum() const { return m_curEnergyUnitNum; }
  int GetMaxEnergyUnitNum() const { return s_nMaxEnergyUnitNum; }
  int GetOneUnitRefillTime() const { return s_nOneUnitRefillTime; }
  int GetRefillBeginTime() const { return m_refillBeginTime; }
  // Seconds until the next life; 0 when the lives are full.
  int GetOneUnitRefillRemainTime() const;
  // Seconds until the lives are full; 0 when they are.
  int GetAllUnitRefillRemainTime() const;

 private:
  EnergyManager() = default;
  ~EnergyManager() override = default;

  // Seconds still to run of a wait of `total` seconds from the begin time.
  int RemainOf(int total) const;
  // Stores the lives and the begin time in one write; false when the store refused it.
  bool SaveEnergyData();

  static EnergyManager* s_pInstance;

  int m_curEnergyUnitNum = 0;
  int m_refillBeginTime = 0;
};
