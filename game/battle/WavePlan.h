// battle: what a spawn plan promises before it runs: how many enemies of each kind it spawns,
// and where on the plan's course each wave starts. The spawner draws gaps and kinds at random,
// so the counts are those of the mean gap and of kinds drawn evenly.
#pragma once

#include <map>
#include <vector>

struct sSpawnInfo;

namespace WavePlan {

// Per enemy id, in id order, the enemies the plan spawns: each set one at its delay, then one
// per mean gap (the middle of its "time") until it ends, each of its listed kinds taking an even
// share. Sets without kinds or lanes, or that end before their delay, spawn none; kinds whose
// share rounds to 0 are left out.
std::map<int, int> CountEnemies(const sSpawnInfo& plan);

// The share (0 to 1) of the plan's total duration that has passed as each wave starts, in wave
// order; all 0 when the durations add up to 0 or less.
std::vector<float> WaveStarts(const sSpawnInfo& plan);

}  // namespace WavePlan
