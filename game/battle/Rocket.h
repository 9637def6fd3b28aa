// battle: Rocket, one rocket of the rocket item's salvo: it starts up and to the left of its
// target on the diagonal, homes on its enemy while that lives, flies on to its last position
// when it is gone, and blasts every enemy in its blast box once where its step ends.
#pragma once

#include "battle/Thing.h"
#include "fx/ParticleBase.h"

class Rocket : public Thing {
 public:
  static constexpr int s_nType = 5;
  // Units a second.
  static constexpr float s_fSpeed = 400.0f;
  // Every salvo has at least this many rockets, and at most the larger of the enemy count
  // and s_nMostRockets.
  static constexpr int s_nFewestRockets = 8;
  static constexpr int s_nMostRockets = 12;

  // A rocket for the point, homing on the thing of `targetID` (0: none); null, with one line
  // logged, when its "Rocket" effect cannot be built.
  static engine::RefPtr<Rocket> create(engine::Vec2 target, int targetID, float damage);
  // The salvo: one homing rocket per enemy in ascending id, then unaimed ones at random points
  // of the strike area up to 8-12 rockets in all, each added to the battle's effects group.
  static void GeneralRocket(float damage);
  // Where unaimed rockets fall: x from 350 to 60 short of the right edge, y from 140 to 400,
  // taken when first needed.
  static const engine::Rect& GetStrikeArea();

  using Thing::init;
  virtual bool init(engine::Vec2 target, int targetID, float damage);
  // While flying: follows the target, turns the effect along the flight, steps, and blasts when
  // the step reaches or passes the target point.
  void update(float dt) override;
  int GetType() const override { return s_nType; }

  bool IsFlying() const { return m_rocketEffect->isVisible(); }
  engine::Vec2 GetTarget() const { return m_target; }
  int GetTargetID() const { return m_targetID; }
  float GetDamage() const { return m_damage; }

 protected:
  Rocket() = default;
  ~Rocket() override = default;

 private:
  static engine::Rect s_strikeArea;

  float m_damage = 0.0f;
  engine::Vec2 m_target;
  int m_targetID = 0;
  engine::RefPtr<ParticleBase> m_rocketEffect;
};
