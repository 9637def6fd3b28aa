// journal: the digest of a battle's state, equal on two runs exactly when they stand alike.
#pragma once

#include <cstdint>
#include <optional>

class GameScene;

// Every live thing in id order (id, type, position, and a creature's life and state), the
// money, the clock, the lost units, the game state and the spawner's wave and elapsed time.
uint64_t BattleDigest(const GameScene& scene);

// The digest of the battle scene whose set-up ran last; none when there is no battle.
std::optional<uint64_t> CurrentBattleDigest();
