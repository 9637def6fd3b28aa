// fx: ParticleManager, the effect definitions of "Config/ParticleConfig.xml" (plain or
// scrambled) and the factory that builds a fresh effect node from one by its id.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/particle/ParticleConfig.h"
#include "engine/scene/Texture.h"

#include "fx/ParticleBase.h"
#include "fx/ParticleInfo.h"

class ParticleManager {
 public:
  // The process-wide manager, created empty on the first call.
  static ParticleManager* GetInstance();
  // Test hook: replaces the manager by an empty one. Records handed out before dangle, and so
  // do the effects built from them.
  static void ResetForTest();

  // Reads the "Particle" elements of the file. An element is skipped when its id is already
  // defined (the first definition wins, also over a second Create), when its type is none of
  // "fram", "real", "complex", "action", "general", or when it lacks a required attribute
  // ("id", a frame's or a sheet's "res", "res" of "real" and "action", "name" of a part or a
  // source). False, with nothing changed, only when the text does not parse.
  bool Create(const std::string& path);

  // A new effect of the id's kind, owned by the caller until it adds the effect to a parent.
  // Null when no record has the id, when the effect names (directly or through others) an id
  // without a record or itself, or effects nested deeper than kMaxNesting, or when it cannot be
  // built (a missing image, sheet or particle file).
  engine::RefPtr<ParticleBase> CreateParticle(const std::string& id);

  // Owned by the manager for the process; null when no record has the id.
  const sParticleInfo* GetParticleInfo(const std::string& id) const;
  // Every id with a record, in order.
  std::vector<std::string> GetParticleIds() const;

  // Loads ahead what building the effect (and the effects it names) reads from files, without
  // building it: sprite sheets into the sprite-frame cache, particle-system files, and the
  // image files, whose textures are appended to `textures` for the caller to hold (the texture
  // cache lets go of unheld ones at a scene change). Unknown or unbuildable ids load nothing.
  void Preload(const std::string& id, std::vector<engine::RefPtr<engine::Texture>>* textures);

  // The particle-system file of "real" effects, read and parsed on its first use only and kept
  // for the process (a bad or missing file is remembered as such); null when it is unusable.
  const engine::ParticleConfig* GetSystemConfig(const std::string& file);

 private:
  ParticleManager() = default;

  // Effects built inside effects, at most this deep (the effect itself counts as one).
  static constexpr int kMaxNesting = 16;

  // Finds the ids that can never be built because of what they name.
  void FindUnbuildable();
  void CollectFiles(const std::string& id, int depth, std::vector<std::string>* images);

  static std::unique_ptr<ParticleManager> s_pInstance;

  std::map<std::string, std::unique_ptr<sParticleInfo>> m_particleInfos;
  std::set<std::string> m_unbuildable;
  std::map<std::string, std::optional<engine::ParticleConfig>> m_systemConfigs;
};
