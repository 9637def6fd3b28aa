// battle: BulletNormal, the shot that hurts the first thing it touches and is gone.
#pragma once

#include "battle/Bullet.h"

class ParticleBase;

class BulletNormal : public Bullet {
 public:
  // Null when the set-up fails (see init).
  static engine::RefPtr<BulletNormal> create(const sBulletInfo* record);

  using Bullet::init;
  // Bullet's set-up, then the `res` effect that draws it; false when that cannot be built.
  bool init(const sBulletInfo* record) override;
  // Flies; at the first target touched (lowest id) shows `explodeRes`, hurts it and leaves.
  void update(float dt) override;

 protected:
  BulletNormal() = default;
  ~BulletNormal() override = default;
};
