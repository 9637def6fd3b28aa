// battle: BulletRocket, the shot that explodes where it touches and hurts everything its blast
// shape covers, whether its body touched it or not.
#pragma once

#include "battle/Bullet.h"

class BulletRocket : public Bullet {
 public:
  // Null when the set-up fails (see init).
  static engine::RefPtr<BulletRocket> create(const sBulletInfo* record);

  using Bullet::init;
  // As a normal bullet, but with only the record's first shape (the body); false without a
  // second shape, the blast.
  bool init(const sBulletInfo* record) override;
  // Flies; when its body touches a target it blasts: `explodeRes`, the blast shape instead of
  // the body, every target inside hurt once, and it leaves.
  void update(float dt) override;

 protected:
  BulletRocket() = default;
  ~BulletRocket() override = default;

 private:
  static constexpr size_t s_nBodyShape = 0;
  static constexpr size_t s_nBlastShape = 1;

  void Explode();
};
