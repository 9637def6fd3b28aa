// battle: Thing, the base of every object that takes part in a battle: a process-wide id and a
// kind for the battle registry, an ordered list of collision shapes and screen tests over them.
#pragma once

#include <vector>

#include "battle/ColliderShape.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"

class Creature;

class Thing : public engine::Node {
 public:
  // The last id given out; ids run from 1 for the whole process and are never reused.
  static int s_nID;
  // Debug switch: while on, UpdateColliderVisual draws the shapes over the thing.
  static bool s_bShowColliderVisual;

  // A plain thing (type 6); null when the set-up fails.
  static engine::RefPtr<Thing> create();

  // Takes the next id.
  bool init() override;
  // Joining (leaving) the running scene adds the thing to (removes it from) the current
  // ThingRegistry, when there is one.
  void onEnter() override;
  void onExit() override;

  // 0 until the set-up has run.
  int GetID() const { return m_id; }
  // 0 unit, 1 enemy, 2 bullet, 3 coin, 4 mine, 5 rocket, 6 a plain thing.
  virtual int GetType() const;
  virtual unsigned GetFlag() const;
  // True when every bit of `mask` is set.
  virtual bool IsSetFlag(int mask) const;
  // The thing as a creature (one that can be hurt); null for every other kind. Asked on the
  // battle's busiest paths, where a cast across the node's bases costs far more.
  virtual Creature* AsCreature() { return nullptr; }
  virtual const Creature* AsCreature() const { return nullptr; }

  // Appends the shape and takes a reference on it; null is ignored.
  virtual void AddCollider(ColliderShape* shape);
  // Drops the first occurrence of the shape; null or an unlisted shape changes nothing.
  virtual void RemoveCollider(ColliderShape* shape);
  virtual void ClearCollider();
  // Each entry holds one reference on its shape.
  virtual const std::vector<engine::RefPtr<ColliderShape>>& GetCollider() const;
  // Redraws the debug drawing of the shapes (a child of the thing) while the switch is on, and
  // takes it away while it is off.
  virtual void UpdateColliderVisual();

  // Some shape reaches into the visible area (a thing without shapes is in it). Boxes sit at
  // the thing's origin in world coordinates; circles are judged as centred on that origin, and
  // rotation is ignored.
  virtual bool IsInScreen() const;
  // Every shape lies inside the visible area, borders included (true without shapes).
  virtual bool IsAllInScreen() const;

 protected:
  Thing() = default;
  // Drops the shapes and takes every owned listener out of the engine's dispatcher.
  ~Thing() override;

  // Tells the registry that the thing's place or shapes changed, while it is in the scene.
  void onPlacementChanged() override;

  // Registers the listener with the engine's dispatcher, bound to this thing (it hears only
  // while the thing is active), and keeps it until the thing is destroyed.
  void AddListener(const engine::RefPtr<engine::EventListener>& listener);

 private:
  int m_id = 0;
  unsigned m_flag = 0;
  std::vector<engine::RefPtr<ColliderShape>> m_colliders;
  engine::RefPtr<engine::Node> m_colliderVisual;
  std::vector<engine::RefPtr<engine::EventListener>> m_listeners;
};
