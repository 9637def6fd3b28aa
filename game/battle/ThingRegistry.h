// battle: ThingRegistry, the battle's index of things, told when a thing joins or leaves the
// running scene. The battle scene implements it; Thing sees only this interface.
#pragma once

class Thing;

class ThingRegistry {
 public:
  ThingRegistry() = default;
  ThingRegistry(const ThingRegistry&) = delete;
  ThingRegistry& operator=(const ThingRegistry&) = delete;
  virtual ~ThingRegistry() = default;

  // Called on the main thread while the thing joins (leaves) the running scene.
  virtual void OnAddThing(int id, Thing* thing) = 0;
  virtual void OnRemoveThing(int id, Thing* thing) = 0;
  // Called after a registered thing moved, turned or changed its shapes.
  virtual void OnMoveThing(int /*id*/, Thing* /*thing*/) {}

  // The registry things report to; null when no battle is set up. Not owned.
  static ThingRegistry* Current() { return s_pCurrent; }
  // The battle scene names itself in its set-up.
  static void SetCurrent(ThingRegistry* registry) { s_pCurrent = registry; }
  // A registry going away clears the pointer only while it is the current one, so that an older
  // battle scene destroyed after a newer one's set-up leaves the newer one in place.
  static void ClearCurrent(const ThingRegistry* registry) {
    if (s_pCurrent == registry) s_pCurrent = nullptr;
  }

 private:
  static ThingRegistry* s_pCurrent;
};
