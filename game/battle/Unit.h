// battle: Unit, the base of the player's fighters: it appears, looks along its attack ray for
// enemies, attacks at the record's interval while one is in reach, spends bullets from its
// magazine, waits for a reload when it is empty, and dies, fades and leaves the battle.
#pragma once

#include <string>

#include "battle/Creature.h"
#include "engine/armature/Armature.h"
#include "fx/ParticleBase.h"

struct sUnitInfo;

class Unit : public Creature {
 public:
  static constexpr int s_nType = 0;
  // The magazine of a record whose bulletNum is 0: never empty in practice.
  static constexpr int s_nUnlimitedBullets = 999999;
  // Times "idle" is played on entering the idle state.
  static constexpr int s_nIdleTimes = 1000;
  // Seconds the dead unit takes to fade before it leaves the battle.
  static constexpr float s_fFadeTime = 0.5f;

  // The unit of the record's kind (its type 1-16); null for an id without a record, a type
  // outside the table or a kind whose skeleton builds no armature (one line is logged). The
  // caller places it and adds it to group 0 of the battle's main layer.
  static engine::RefPtr<Unit> CreateUnit(int id);
  // The kind's bare skeleton playing "idle", for the unit windows; not a unit. Null as above.
  static engine::RefPtr<engine::Node> CreatePreview(int id);

  // Looks along the attack ray, and counts the cool-down down while the unit can attack.
  void update(float dt) override;
  int GetType() const override { return s_nType; }
  // Counts the unit as lost in the battle.
  void OnHurtDie() override;
  // Refused while dying; otherwise the state's sound and animation, then the new state.
  void SetState(int state) override;

  using Creature::init;
  // Run by the kind once its armature is built and added: life, magazine, shapes, the
  // armature's events, the appearing animation and the per-frame update. False when the
  // creature set-up fails or there is no armature.
  virtual bool init(const sUnitInfo* record);
  // The player dismisses the unit: it dies at once but is not counted as lost.
  virtual void BeDelete();
  // Takes n bullets; the last one empties the magazine.
  virtual void CostBullet(int n);
  // Only with an empty magazine and while not dying: hides the "Reload" effect and reloads.
  virtual void Reload();
  // The record's id.
  virtual int GetUnitID() const;
  // Every frame event of the armature; the kinds that attack on frame events override it, the
  // base does nothing.
  virtual void OnFrameEvent(const std::string& event);
  // The end of an animation of the armature, by its name.
  virtual void OnAniOverEvent(const std::string& animation);
  // Whether an enemy is on the ray; a change that lets the unit attack starts the attack at once.
  virtual void SetInAttack(bool inAttack);
  // False (the magazine ran empty) shows the "Reload" effect; true hides it.
  virtual void SetBulletEnough(bool enough);
  // An enemy on the ray, a bullet left, and not appearing.
  virtual bool CanAttack() const;

  int GetBulletCount() const { return m_bulletCount; }
  float GetAttackCooldown() const { return m_attackCooldown; }
  bool IsInAttack() const { return m_inAttack; }
  // World start of the attack ray; (0, 0) before the first update.
  engine::Vec2 GetFireOrigin() const { return m_fireOrigin; }
  // Non-owning; children of the unit. The effect is null until the magazine first runs empty.
  engine::Armature* GetArmature() const { return m_armatureNode.get(); }
  ParticleBase* GetReloadEffect() const { return m_reloadEffect.get(); }
  const sUnitInfo* GetInfo() const { return m_info; }

 protected:
  Unit() = default;
  ~Unit() override = default;

  // Called by the kind before init(record); the armature becomes a child of the unit.
  void SetArmature(const engine::RefPtr<engine::Armature>& armature);
  // Strikes every enemy the attack ray reaches.
  void StrikeRay(float damage);
  // For the kinds that attack without the "attack" animation.
  void SetAttackCooldown(float seconds) { m_attackCooldown = seconds; }
  // Shoots the bullet record from a point of the unit in the direction; false when the record
  // makes no bullet or there is no battle.
  bool Shoot(int bulletID, engine::Vec2 localPoint, engine::Vec2 direction);

 private:
  // The first enemy in ascending id that the attack ray reaches, or null.
  Thing* FindEnemyOnRay() const;
  void PlayAnimation(const char* name, int times);
  int MagazineSize() const;

  int m_bulletCount = 0;
  const sUnitInfo* m_info = nullptr;
  engine::Vec2 m_fireOrigin;
  bool m_inAttack = false;
  float m_attackCooldown = 0.0f;
  engine::RefPtr<engine::Armature> m_armatureNode;
  engine::RefPtr<ParticleBase> m_reloadEffect;
};
