// battle: Mine, the mine item's charge: it lies armed on its mine position until an enemy
// touches it, then blasts every enemy in its blast box once and is gone.
#pragma once

#include "battle/Thing.h"
#include "fx/ParticleBase.h"

class Mine : public Thing {
 public:
  static constexpr int s_nType = 4;

  // An armed mine; null, with one line logged, when its "Mine" effect cannot be built.
  static engine::RefPtr<Mine> create(float damage);

  using Thing::init;
  // The effect, the 20 x 31 body from 13 left of its feet, and the per-frame update.
  virtual bool init(float damage);
  // While armed: at the first enemy touching it (lowest id) it disarms and blasts.
  void update(float dt) override;
  int GetType() const override { return s_nType; }

  bool IsArmed() const { return m_mineEffect->isVisible(); }
  float GetDamage() const { return m_damage; }

 protected:
  Mine() = default;
  ~Mine() override = default;

 private:
  float m_damage = 0.0f;
  engine::RefPtr<ParticleBase> m_mineEffect;
};
