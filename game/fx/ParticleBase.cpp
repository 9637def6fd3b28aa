#include "fx/ParticleBase.h"

#include <utility>

#include "engine/action/Actions.h"
#include "fx/ParticleInfo.h"

void ParticleBase::RemoveSelf() {
  removeFromParent(true);
}

void ParticleBase::setMovementEventCallFunc(MovementEventCallFunc callFunc) {
  m_movementEventCallFunc = std::move(callFunc);
}

void ParticleBase::setEventCallFunc(EventCallFunc callFunc) {
  m_eventCallFunc = std::move(callFunc);
}

void ParticleBase::OnMovementEvent(MovementEventType type) {
  if (!m_movementEventCallFunc) return;
  // A copy: the callback may replace itself or destroy the effect's other owners.
  const engine::RefPtr<ParticleBase> keep(*this);
  const MovementEventCallFunc callFunc = m_movementEventCallFunc;
  callFunc(this, type);
}

void ParticleBase::OnEvent(const std::string& name) {
  if (!m_eventCallFunc) return;
  const engine::RefPtr<ParticleBase> keep(*this);
  const EventCallFunc callFunc = m_eventCallFunc;
  callFunc(this, name);
}

void ParticleBase::PlaceChild(const engine::RefPtr<engine::Node>& child,
                              const sParticleInfo& info) {
  child->setScaleX(info.scale.x);
  child->setScaleY(info.scale.y);
  child->setRotation(info.rotation);
  child->setPosition(info.offset);
  addChild(child);
}

void ParticleBase::RunWithEndReport(engine::Node& child, std::unique_ptr<engine::Action> body,
                                    bool loop, bool deleteSelf) {
  // The action belongs to the child, so it only runs while the child lives; the effect may be
  // gone by then (its callback removed it), which the parent lookup notices.
  engine::Node* target = &child;
  const MovementEventType type =
      loop ? MovementEventType::LoopComplete : MovementEventType::Complete;
  const bool removeAfter = !loop && deleteSelf;
  auto report = engine::CallBack::create([target, type, removeAfter] {
    auto* effect = dynamic_cast<ParticleBase*>(target->parent());
    if (effect == nullptr) return;
    const engine::RefPtr<ParticleBase> keep(effect);
    effect->OnMovementEvent(type);
    if (removeAfter) effect->RemoveSelf();
  });
  auto pass = engine::Sequence::create(std::move(body), std::move(report));
  if (loop) {
    child.runAction(engine::RepeatForever::create(std::move(pass)));
  } else {
    child.runAction(std::move(pass));
  }
}
