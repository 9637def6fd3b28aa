// battle: Creature, what units and enemies share: life points, the reaction to a hit (a short
// red flash, loss of life, death at zero or below) and the state that picks the animation.
#pragma once

#include "battle/Thing.h"

class Creature : public Thing {
 public:
  // States shared by units and enemies; each side uses those its animations have.
  static constexpr int s_nStateStart = 0;
  static constexpr int s_nStateIdle = 1;
  static constexpr int s_nStateMove = 2;
  static constexpr int s_nStateAttack = 3;
  static constexpr int s_nStateFreeze = 4;
  static constexpr int s_nStateUnFreeze = 5;
  static constexpr int s_nStateReload = 6;
  // Final: once in it every further state change and every hit is refused.
  static constexpr int s_nStateDie = 7;
  static constexpr int s_nStateNone = 8;
  // Tag of the hit flash's action.
  static constexpr int s_nHurtActionTag = 1;
  // Seconds the creature stays red after its last hit.
  static constexpr float s_fHurtFlashTime = 0.1f;

  // Colour changes of the creature reach its children, so the flash tints the skeleton too.
  bool init() override;
  Creature* AsCreature() override { return this; }
  const Creature* AsCreature() const override { return this; }

  // Both the current and the full life.
  virtual void SetInitLife(float life);
  virtual float GetCurLife() const { return m_curLife; }
  virtual float GetMaxLife() const { return m_maxLife; }
  // Current over full life; 0 while the full life is 0.
  virtual float GetLifePer() const;
  // The only way a creature loses life: ignored while dying; otherwise flashes red, takes the
  // damage as given (no bounds) and, at 0 or below, calls OnHurtDie and enters the die state.
  // The attacker is not used here; subclasses may look at it.
  virtual void BeHurt(Thing* attacker, float damage);
  // Called once, when a hit takes the life to 0 or below, before the die state.
  virtual void OnHurtDie() {}
  // Does nothing here, not even keep the number: the sides decide what a state means.
  virtual void SetState(int state);
  int GetState() const { return m_state; }

 protected:
  Creature() = default;
  ~Creature() override = default;

  // For the sides' SetState, which store the state they accept.
  void StoreState(int state) { m_state = state; }

 private:
  float m_curLife = 0.0f;
  float m_maxLife = 0.0f;
  int m_state = s_nStateNone;
};
