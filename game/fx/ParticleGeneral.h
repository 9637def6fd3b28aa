// fx: ParticleGeneral, an emitter that keeps spawning other effects and leaves each one where it
// was spawned, however the emitter moves afterwards.
#pragma once

#include <vector>

#include "fx/ParticleBase.h"
#include "fx/ParticleInfo.h"

class ParticleGeneral : public ParticleBase {
 public:
  // One spawned effect and the world point it stays at.
  struct sSpawnInfo {
    engine::RefPtr<ParticleBase> effect;  // a child of the emitter
    engine::Vec2 worldPos;
  };

  // The record must outlive the effect.
  static engine::RefPtr<ParticleGeneral> create(const sGeneralParticleInfo& info);
  static engine::RefPtr<ParticleGeneral> create(sGeneralParticleInfo&&) = delete;

  bool init() override;
  // Spawns each source's effect every `rate` seconds (the first one `rate` after start), scaled
  // by the source's scale, at the emitter's anchor point; then pins every spawned effect to its
  // world point and forgets those that have left the emitter.
  void update(float dt) override;

  const std::vector<sSpawnInfo>& GetSpawned() const { return m_spawned; }

 private:
  explicit ParticleGeneral(const sGeneralParticleInfo& info) : m_pInfo(&info) {}

  engine::Vec2 AnchorWorldPosition() const;

  const sGeneralParticleInfo* m_pInfo;
  std::vector<float> m_timers;  // one per source, seconds since its last spawn
  std::vector<sSpawnInfo> m_spawned;
};
