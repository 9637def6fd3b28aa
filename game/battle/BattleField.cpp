/*
 * Finds what a battle object touches and applies the outcome. A search starts from the bounds of
 * the object's shapes or a ray, takes candidates from the scene's broad phase, and leaves it to
 * the exact shape tests to pick the real hits. A blast swaps the object's shapes for one box and
 * then runs the same search to deal its damage. With no current scene the lookups come back empty
 * and effects are skipped.
 */
#include "battle/BattleField.h"

#include <vector>

#include "app/GameScene.h"
#include "battle/BroadPhase.h"
#include "battle/ColliderShape.h"
#include "battle/Creature.h"
#include "engine/action/Actions.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"

namespace BattleField {

namespace {

constexpr int kSoundBlast = 104;
// Relative to the exploder: one standing unturned and unscaled at (200, 100) covers x 152 to 249
// and y 100 to 230.
constexpr engine::Rect kBlastBox(-48, 0, 97, 130);

// Refilled by each search; no search runs while a caller still reads the previous one.
std::vector<Thing*>& Candidates() {
  static std::vector<Thing*> s_candidates;
  s_candidates.clear();
  return s_candidates;
}

// The candidates that may touch `self`; none for a thing that can touch nothing.
const std::vector<Thing*>& NearThing(const Thing& self, int type) {
  engine::Rect bounds;
  // Candidates() comes back emptied, so a thing without bounds does not get the targets of the
  // last search.
  if (!ColliderShape::ThingBounds(&self, &bounds)) return Candidates();
  return Near(type, bounds);
}

}  // namespace

const ThingMap& Things(int type) {
  static const ThingMap s_empty;
  const GameScene* scene = GameScene::GetInstance();
  return scene == nullptr ? s_empty : scene->GetThingByType(type);
}

const std::vector<Thing*>& Near(int type, const engine::Rect& area) {
  std::vector<Thing*>& found = Candidates();
  GameScene* scene = GameScene::GetInstance();
  if (scene == nullptr) return found;
  if (BroadPhase* index = scene->GetBroadPhase(type)) {
    index->Query(area, &found);
  } else {
    // The area plays no part here, so things far from it are listed too and callers must still run
    // the exact test.
    for (const auto& [id, thing] : scene->GetThingByType(type)) found.push_back(thing);
  }
  return found;
}

const std::vector<Thing*>& NearRay(int type, engine::Vec2 start, engine::Vec2 ray, float reach) {
  return Near(type, ColliderShape::RayBounds(start, ray, reach));
}

Thing* FirstTouched(const Thing& self, int type) {
  for (Thing* target : NearThing(self, type)) {
    if (ColliderShape::ColliderThing(&self, target)) return target;
  }
  return nullptr;
}

void HurtTouched(Thing& attacker, int type, float damage) {
  // A search started inside BeHurt() would empty the shared candidate list, so the hits wait until
  // the walk over it is done.
  std::vector<Creature*> touched;
  for (Thing* target : NearThing(attacker, type)) {
    if (!ColliderShape::ColliderThing(&attacker, target)) continue;
    if (auto* creature = target->AsCreature()) touched.push_back(creature);
  }
  for (Creature* creature : touched) creature->BeHurt(&attacker, damage);
}

void Blast(Thing& exploder, float damage) {
  // The removal runs as an action, not here, so the code below can still use the exploder's
  // position and shapes.
  exploder.runAction(
      engine::Sequence::create(engine::Delay::create(0.0), engine::RemoveSelf::create()));
  ShowEffect("Explode", exploder.position());
  SoundManager::GetInstance()->PlayEffect(kSoundBlast);
  ColliderShape::sColliderInfo box;
  box.type = ColliderShape::s_nTypeBox;
  box.rect = kBlastBox;
  exploder.ClearCollider();
  exploder.AddCollider(ColliderShape::CreateCollider(&box).get());
  HurtTouched(exploder, s_nEnemyType, damage);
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
