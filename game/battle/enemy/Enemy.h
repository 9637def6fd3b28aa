// battle: Enemy, the attacking side of a battle: it walks left along its lane, gets its body
// shapes once it has walked into the design area, strikes the units on its attack ray at its
// configured interval, can be frozen, drops coins when killed, and fades out after "die".
#pragma once

#include <string>
#include <vector>

#include "battle/Creature.h"
#include "config/ConfigRecords.h"
#include "engine/armature/Armature.h"

class Enemy : public Creature {
 public:
  // The right edge of the design area: an enemy gets its shapes once it has walked to it.
  static constexpr float s_fColliderEdgeX = 720;
  // The scale of every enemy's skeleton.
  static constexpr float s_fArmatureScale = 0.5f;
  // Times the looping animations are played.
  static constexpr int s_nLoopTimes = 1000;
  // Sound effects: a strike, the blast, the freeze and the two death cries.
  static constexpr int s_nSoundStrike = 102;
  static constexpr int s_nSoundBlast = 104;
  static constexpr int s_nSoundFreeze = 203;
  static constexpr int s_nSoundDie1 = 200;
  static constexpr int s_nSoundDie2 = 201;

  // The enemy of the record with that id; null (with one log line) when there is no record or
  // its type is not 1-9, or when the kind's skeleton builds no armature.
  static engine::RefPtr<Enemy> CreateEnemy(int id);
  // The kind's skeleton at the battle's scale walking on the spot ("move" forever), for the
  // windows that show enemies; null (logged by the loader) for an id without a record, a type
  // outside 1-9 or a skeleton that cannot be built. Owned by the caller.
  static engine::RefPtr<engine::Armature> CreatePreview(int id);

  // 1.
  int GetType() const override;
  // The per-frame walk, range test, attack and freeze timing.
  void update(float dt) override;
  // Drops the coins of a kill.
  void OnHurtDie() override;
  // Refused once dead; otherwise does the state's entry work and stores it.
  void SetState(int state) override;

  // Runs the creature set-up, takes the record and its life, listens to the armature and starts
  // walking. The kinds call it once their armature is built.
  virtual bool init(const sEnemyInfo* info);
  // Freezes for that many seconds, also when frozen already (the freeze restarts). Ignored once
  // dead.
  virtual void BeFreeze(float seconds);
  // Every bone frame event of the armature, by its name; the kinds strike here.
  virtual void OnFrameEvent(const std::string& eventName);
  // The end of an animation, by its name.
  virtual void OnAniOverEvent(const std::string& animationName);
  // A unit is (no longer) on the attack ray: attacks at once, or walks on from idle.
  virtual void SetInAttack(bool inAttack);
  // A unit is in reach and the enemy is not frozen.
  virtual bool CanAttack() const;

  // Owned by DataCenter; null before init.
  const sEnemyInfo* GetInfo() const { return m_info; }
  // Non-owning; a child of the enemy, null before the kind's init.
  engine::Armature* GetArmature() const { return m_armatureNode; }
  bool IsCollidersAdded() const { return m_collidersAdded; }
  bool IsInAttack() const { return m_inAttack; }
  bool IsFrozen() const { return m_frozen; }
  float GetFreezeTime() const { return m_freezeTime; }
  float GetAttackCooldown() const { return m_attackCooldown; }

  // The start of the attack ray in world coordinates.
  engine::Vec2 GetAttackRayStart() const;

 protected:
  Enemy() = default;

  // Keeps the creature's parameterless set-up visible beside the record's.
  using Creature::init;

  // Constructs the kind and runs its init; null when that fails.
  template <class Kind>
  static engine::RefPtr<Enemy> CreateKind(const sEnemyInfo* info) {
    engine::RefPtr<Kind> enemy(new Kind);
    if (!enemy->init(info)) return nullptr;
    return enemy;
  }

  // Loads the kind's skeleton "Image/Enemy/<name>/skeleton.xml" with its atlas under `name`,
  // builds the armature of that name at half scale as a child, then runs Enemy::init. False
  // when no armature comes back (the skeleton factory logs why).
  bool InitArmature(const sEnemyInfo* info, const char* name);
  // The skeleton loaded from "Image/Enemy/<name>/", at the battle's scale; null when it cannot be.
  static engine::RefPtr<engine::Armature> BuildArmature(const std::string& name);

  // Plays the named animation from its start, replacing what plays.
  void PlayAnimation(const char* name, int times);
  // The units that the attack ray hits within `reach` units, in registry order; only the first
  // with `firstOnly`.
  std::vector<Creature*> UnitsOnRay(float reach, bool firstOnly) const;
  // Hurts the unit by the record's damage.
  void Strike(Creature& unit);
  // Strikes every unit on the attack ray within `reach` units.
  void StrikeAllOnRay(float reach);
  // Strikes every unit on the attack ray, then plays the strike sound when asked to.
  void StrikeOnRay(bool withSound);
  void SetAttackCooldown(float seconds) { m_attackCooldown = seconds; }

 private:
  void Walk(float dt);
  void AttachColliders();

  const sEnemyInfo* m_info = nullptr;
  engine::Armature* m_armatureNode = nullptr;
  bool m_collidersAdded = false;
  bool m_inAttack = false;
  float m_attackCooldown = 0.0f;
  bool m_frozen = false;
  float m_freezeTime = 0.0f;
};
