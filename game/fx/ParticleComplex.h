// fx: ParticleComplex, an effect made of other effects, each created after its own delay.
#pragma once

#include <string>
#include <vector>

#include "fx/ParticleBase.h"
#include "fx/ParticleInfo.h"

class ParticleComplex : public ParticleBase {
 public:
  // One per part of the record.
  struct sSingleInfo {
    float delay = 0.0f;
    float elapsed = 0.0f;
    std::string name;
    engine::RefPtr<ParticleBase> effect;  // the live part, also a child; null before and after
    int count = 0;                        // times the part was created in this run
    bool done = false;
  };

  // The record must outlive the effect.
  static engine::RefPtr<ParticleComplex> create(const sComplexParticleInfo& info);
  static engine::RefPtr<ParticleComplex> create(sComplexParticleInfo&&) = delete;

  bool init() override;
  // Removes every part and starts the delays again.
  void Restart() override;
  // Counts the delays and creates the parts that are due. A part that cannot be built counts
  // as done.
  void update(float dt) override;
  // Kept for the parts (the live ones and those still to come); the complex itself stays
  // anchored at its origin.
  void setAnchorPoint(engine::Vec2 anchor) override;

  const std::vector<sSingleInfo>& GetSingles() const { return m_singles; }

 protected:
  ~ParticleComplex() override;

 private:
  explicit ParticleComplex(const sComplexParticleInfo& info) : m_pInfo(&info) {}

  // Without loop: a part that reports Complete is done; once all are, the complex reports
  // Complete (once a run) and, with deleteSelf, leaves its parent in the next frame.
  void OnPartMovementEvent(ParticleBase* part, MovementEventType type);
  void FinishWhenAllDone();
  void SilenceParts();

  const sComplexParticleInfo* m_pInfo;
  engine::Vec2 m_anchorPoint{0.5f, 0.5f};
  std::vector<sSingleInfo> m_singles;
  bool m_bFinished = false;  // Complete reported in this run
};
