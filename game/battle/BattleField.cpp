/*
 * Gives battle objects shared target searches, damage and effects on top of the running GameScene
 * and ColliderShape. Blast() combines the others: it shows its effect, swaps the exploder's shape
 * and passes it to HurtTouched().
 */
#include "battle/BattleField.h"

#include <vector>

#include "app/GameScene.h"
#include "battle/ColliderShape.h"
#include "battle/Creature.h"
#include "engine/action/Actions.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"

namespace BattleField {

namespace {

constexpr int kSoundBlast = 104;
constexpr engine::Rect kBlastBox(-48, 0, 97, 130);

}  // namespace

const ThingMap& Things(int type) {
  // Static, so the returned reference stays valid when there is no battle.
  static const ThingMap s_empty;
  const GameScene* scene = GameScene::GetInstance();
  return scene == nullptr ? s_empty : scene->GetThingByType(type);
}

Thing* FirstTouched(const Thing& self, const ThingMap& targets) {
  for (const auto& [id, target] : targets) {
    if (ColliderShape::ColliderThing(&self, target)) return target;
  }
  return nullptr;
}

void HurtTouched(Thing& attacker, const ThingMap& targets, float damage) {
  std::vector<Creature*> touched;
  for (const auto& [id, target] : targets) {
    if (!ColliderShape::ColliderThing(&attacker, target)) continue;
    // Touched things that are not creatures are left out, as only creatures can be hurt.
    if (auto* creature = dynamic_cast<Creature*>(target)) touched.push_back(creature);
  }
  for (Creature* creature : touched) creature->BeHurt(&attacker, damage);
}

void Blast(Thing& exploder, float damage) {
  // Removal is left to an action, because the exploder's position and shapes are still needed
  // below.
  exploder.runAction(
      engine::Sequence::create(engine::Delay::create(0.0), engine::RemoveSelf::create()));
  ShowEffect("Explode", exploder.position());
  SoundManager::GetInstance()->PlayEffect(kSoundBlast);
  ColliderShape::sColliderInfo box;
  box.type = ColliderShape::s_nTypeBox;
  box.rect = kBlastBox;
  // The old shapes must go first, or they would widen the blast. For an unscaled exploder at (200,
  // 50) the box covers x 152 to 249 and y 50 to 180.
  exploder.ClearCollider();
  exploder.AddCollider(ColliderShape::CreateCollider(&box).get());
  HurtTouched(exploder, Things(s_nEnemyType), damage);
}

void ShowEffect(const std::string& name, engine::Vec2 position) {
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return;
  engine::RefPtr<ParticleBase> effect = ParticleManager::GetInstance()->CreateParticle(name);
  if (!effect) return;
  effect->setPosition(position);
  scene->AddToMainLayer(s_nEffectGroup, effect);
}

}  // namespace BattleField
