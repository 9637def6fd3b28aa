// battle: Bullet, a shot: it flies straight at its record's speed, leaves when it is off the
// screen, and tests itself every frame against the things of the opposing side. BulletNormal
// and BulletRocket decide what a hit does.
#pragma once

#include "battle/BattleField.h"
#include "battle/Thing.h"

struct sBulletInfo;

class Bullet : public Thing {
 public:
  static constexpr int s_nType = 2;
  static constexpr int s_nCampPlayer = 0;
  static constexpr int s_nCampEnemy = 1;

  // The bullet of the record's kind (type 1 normal, 2 rocket). Null, with one line logged the
  // first time for each id, for an id without a record, a type of no kind, an effect that is not
  // defined, a record without shapes, a rocket record without its blast shape, or an effect that
  // cannot be built.
  static engine::RefPtr<Bullet> CreateBullet(int id);

  int GetType() const override { return s_nType; }

  using Thing::init;
  // The thing's set-up, the record and its shapes, and the per-frame update.
  virtual bool init(const sBulletInfo* record);
  // Leaves at the engine's next step of actions, without shapes, so it touches nothing more.
  virtual void OnDestroy();
  // Flight per second in units of the record's speed: a unit vector gives `speed` a second.
  virtual void SetDirect(engine::Vec2 direct) { m_direct = direct; }
  virtual void SetCamp(int camp) { m_camp = camp; }

  // The registry's things the bullet can hit: units for the enemy camp, enemies otherwise.
  const BattleField::ThingMap& GetAttackThing() const;
  // Their thing type.
  int GetAttackType() const;
  const sBulletInfo* GetInfo() const { return m_info; }
  engine::Vec2 GetDirect() const { return m_direct; }

 protected:
  Bullet() = default;
  ~Bullet() override = default;

  // One step of flight; false when it took the bullet off the screen, which ends it.
  bool Fly(float dt);
  // The first target, in ascending id, that the bullet touches; null when none does.
  Thing* FindTarget() const;
  // Makes the record's `res` effect and adds it at the bullet's origin; false when it cannot be
  // built.
  bool AddLookEffect();

 private:
  const sBulletInfo* m_info = nullptr;
  int m_camp = s_nCampPlayer;
  engine::Vec2 m_direct;
};
