// battle: Enemy1 ... Enemy9, the nine enemy kinds: each its own skeleton, and what its strike
// does.
#pragma once

#include <string>

#include "battle/enemy/Enemy.h"

// Enemy1, Enemy2 and Enemy5 strike every unit on the attack ray, with the strike sound.
class Enemy1 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy1>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy1"); }
  void OnFrameEvent(const std::string& /*eventName*/) override { StrikeOnRay(true); }
  using Enemy::init;
};

class Enemy2 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy2>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy2"); }
  void OnFrameEvent(const std::string& /*eventName*/) override { StrikeOnRay(true); }
  using Enemy::init;
};

// Blows itself up on its strike, hurting every unit it overlaps, and dies of it without coins;
// shows "Explode" whenever it dies.
class Enemy3 : public Enemy {
 public:
  // The blast box, in the enemy's local space.
  static constexpr float s_fBlastX = -50;
  static constexpr float s_fBlastWidth = 100;
  static constexpr float s_fBlastHeight = 68;

  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy3>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy3"); }
  void OnFrameEvent(const std::string& eventName) override;
  void SetState(int state) override;
  using Enemy::init;
};

// Throws a rock: strikes every unit within a fixed reach of the ray's start, whatever its
// configured range, and shows "Rock".
class Enemy4 : public Enemy {
 public:
  static constexpr float s_fRockReach = 175;

  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy4>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy4"); }
  void OnFrameEvent(const std::string& eventName) override;
  using Enemy::init;
};

class Enemy5 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy5>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy5"); }
  void OnFrameEvent(const std::string& /*eventName*/) override { StrikeOnRay(true); }
  using Enemy::init;
};

// Enemy6 and Enemy7 strike as Enemy1 and cannot be frozen.
class Enemy6 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy6>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy6"); }
  void OnFrameEvent(const std::string& /*eventName*/) override { StrikeOnRay(true); }
  void BeFreeze(float /*seconds*/) override {}
  using Enemy::init;
};

class Enemy7 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy7>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy7"); }
  void OnFrameEvent(const std::string& /*eventName*/) override { StrikeOnRay(true); }
  void BeFreeze(float /*seconds*/) override {}
  using Enemy::init;
};

// Strikes as Enemy1, silently.
class Enemy8 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy8>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy8"); }
  void OnFrameEvent(const std::string& /*eventName*/) override { StrikeOnRay(false); }
  using Enemy::init;
};

// Zaps instead of playing an attack: the first unit on the ray is struck, with "Wifi" on the
// enemy and "WifiEx" on the unit, and the enemy stays idle.
class Enemy9 : public Enemy {
 public:
  static engine::RefPtr<Enemy> create(const sEnemyInfo* info) { return CreateKind<Enemy9>(info); }
  bool init(const sEnemyInfo* info) override { return InitArmature(info, "Enemy9"); }
  void SetState(int state) override;
  using Enemy::init;

 private:
  void Zap();
};
