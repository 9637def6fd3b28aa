// fx: ParticleBase, the scene node every configured effect is: it restarts, and tells its owner
// when it ends and when it reaches a marked frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

struct sParticleInfo;

class ParticleBase : public engine::Node {
 public:
  enum class MovementEventType {
    Complete = 0,      // the effect has played to its end
    LoopComplete = 1,  // one pass of a looping effect has ended
  };
  // Both get the reporting effect, non-owning; they may remove or restart it.
  using MovementEventCallFunc = std::function<void(ParticleBase*, MovementEventType)>;
  using EventCallFunc = std::function<void(ParticleBase*, const std::string&)>;

  // Starts the effect again from its beginning; the plain base has nothing to restart.
  virtual void Restart() {}
  // Takes the effect out of its parent (with cleanup); it dies unless someone else holds it.
  void RemoveSelf();

  // Each replaces the callback; an empty function silences it.
  void setMovementEventCallFunc(MovementEventCallFunc callFunc);
  void setEventCallFunc(EventCallFunc callFunc);

  // Call the callback when one is set. The effect stays alive until the call returns, even when
  // the callback drops it.
  void OnMovementEvent(MovementEventType type);
  void OnEvent(const std::string& name);

 protected:
  ParticleBase() = default;

  // Adds the child scaled, turned and moved by the effect's record.
  void PlaceChild(const engine::RefPtr<engine::Node>& child, const sParticleInfo& info);

  // Runs `body` on the child followed by the end report: with loop, over and over, reporting
  // LoopComplete after each pass; otherwise once, reporting Complete and then, with deleteSelf,
  // removing the effect. The reports find the effect through the child's parent, so a child
  // that outlives its effect reports nothing.
  static void RunWithEndReport(engine::Node& child, std::unique_ptr<engine::Action> body, bool loop,
                               bool deleteSelf);

 private:
  MovementEventCallFunc m_movementEventCallFunc;
  EventCallFunc m_eventCallFunc;
};
