/*
 * Works out a spawn plan's totals from its records alone, without running it. CountEnemies adds up
 * fractional shares per enemy id from SetSpawns and rounds at the end; WaveStarts turns wave
 * durations into fractions of the whole.
 */
#include "battle/WavePlan.h"

#include <cmath>

#include "config/ConfigRecords.h"

namespace {

// The engine's frame step: a set with no gap spawns once a frame.
constexpr float kFrameStep = 1.0f / 60.0f;

// A set without its own duration lasts as long as its wave. With a wave of 30, a delay of 5 and a
// time of 2 to 4, 25 seconds are open at a mean gap of 3, giving 9 spawns.
float SetSpawns(const sSpawnInfo::sWaveInfo& wave, const sSpawnInfo::sSetInfo& set) {
  if (set.enemyID.empty() || set.posIndex.empty()) return 0.0f;
  const float end = set.duration > 0 ? set.duration : wave.duration;
  const float open = end - set.delay;
  if (open <= 0) return 0.0f;
  const float gap = std::fmax((set.time[0] + set.time[1]) / 2, kFrameStep);
  return std::ceil(open / gap);
}

}  // namespace

namespace WavePlan {

std::map<int, int> CountEnemies(const sSpawnInfo& plan) {
  std::map<int, float> shares;
  for (const sSpawnInfo::sWaveInfo& wave : plan.waves) {
    for (const sSpawnInfo::sSetInfo& set : wave.sets) {
      const float spawns = SetSpawns(wave, set);
      if (spawns <= 0) continue;
      const float each = spawns / static_cast<float>(set.enemyID.size());
      // An id listed twice in a set takes two shares.
      for (const int id : set.enemyID) shares[id] += each;
    }
  }
  std::map<int, int> counts;
  for (const auto& [id, share] : shares) {
    // Rounded after summing, so two shares of 0.4 make one enemy rather than none.
    const long count = std::lround(share);
    if (count > 0) counts[id] = static_cast<int>(count);
  }
  return counts;
}

std::vector<float> WaveStarts(const sSpawnInfo& plan) {
  float total = 0.0f;
  for (const sSpawnInfo::sWaveInfo& wave : plan.waves) total += wave.duration;
  std::vector<float> starts;
  float passed = 0.0f;
  for (const sSpawnInfo::sWaveInfo& wave : plan.waves) {
    // Durations of 10, 20 and 30 give 0, 1/6 and 1/2.
    starts.push_back(total > 0 ? passed / total : 0.0f);
    passed += wave.duration;
  }
  return starts;
}

}  // namespace WavePlan
