/*
 * Feeds the battle's state value by value into one running hash, so the order of the calls counts
 * as much as the values: adding, dropping or moving a field gives another digest for the same
 * battle.
 */
#include "journal/BattleDigest.h"

#include "app/GameScene.h"
#include "battle/Creature.h"
#include "battle/SpawnManager.h"
#include "journal/Fnv.h"

uint64_t BattleDigest(const GameScene& scene) {
  Fnv hash;
  for (const auto& [id, thing] : scene.GetAllThing()) {
    // Fnv::Add takes bytes, an int64_t or a float, so a plain int would be ambiguous between the
    // last two; the cast settles it.
    hash.Add(static_cast<int64_t>(id));
    hash.Add(static_cast<int64_t>(thing->GetType()));
    hash.Add(thing->position().x);
    hash.Add(thing->position().y);
    if (const auto* creature = thing->AsCreature()) {
      hash.Add(creature->GetCurLife());
      hash.Add(static_cast<int64_t>(creature->GetState()));
    }
  }
  hash.Add(static_cast<int64_t>(scene.GetMoney()));
  hash.Add(scene.GetTime());
  hash.Add(static_cast<int64_t>(scene.GetLoseUnitNum()));
  hash.Add(static_cast<int64_t>(scene.GetGameState()));
  if (const SpawnManager* spawner = scene.GetSpawnManager()) {
    hash.Add(static_cast<int64_t>(spawner->GetWaveIndex()));
    hash.Add(spawner->GetElapsed());
  }
  return hash.Value();
}

std::optional<uint64_t> CurrentBattleDigest() {
  const GameScene* scene = GameScene::GetInstance();
  if (!scene) return std::nullopt;
  return BattleDigest(*scene);
}
