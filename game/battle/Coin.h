// battle: Coin, the money a killed enemy drops: one to three coins jump out onto the field and
// lie there until the player's finger catches them.
#pragma once

#include "battle/Thing.h"
#include "fx/ParticleBase.h"

class Coin : public Thing {
 public:
  static constexpr int s_nType = 3;
  // Seconds, height and count of the jump onto the field.
  static constexpr float s_fJumpTime = 0.6f;
  static constexpr float s_fJumpHeight = 50.0f;

  // A coin of that value drawn by "DropCoin" at that scale (the coin still pays without the
  // effect). Null only when the thing's set-up fails.
  static engine::RefPtr<Coin> create(int scale, int value);
  // The drop of an enemy killed at `position` worth `money`: 1-3 coins whose values add up to
  // it, each jumping to a random point near the position inside the drop area.
  static void GeneralCoin(engine::Vec2 position, int money);
  // Where coins may land: 60 units from the sides, 140 from the bottom and 60 from the top of
  // the visible area, taken when first needed.
  static const engine::Rect& GetDropArea();

  using Thing::init;
  virtual bool init(int scale, int value);
  // Registers the coin; in the guided first stage it also dispatches "popMoney" with the coin.
  void onEnter() override;
  int GetType() const override { return s_nType; }

  // Pays the value into the battle's money once and leaves at the next step; a coin worth 0 or
  // less is never caught.
  virtual void BeCatch();
  int GetValue() const { return m_value; }

 protected:
  Coin() = default;
  ~Coin() override = default;

 private:
  static engine::Rect s_dropArea;

  int m_value = 0;
  engine::RefPtr<ParticleBase> m_coinEffect;
};
