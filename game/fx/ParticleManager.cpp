/*
 * Holds the effect records read from the configuration and builds, looks up or preloads effects by
 * id. Create fills the map of records, then walks what they name, so the ids that can never be
 * built are known before an effect is asked for. CreateParticle and Preload both consult that set
 * first, which keeps their work on nested effects finite. Particle-system files are parsed on
 * demand and stay with the manager, so the pointers it hands out last as long as it does.
 */
#include "fx/ParticleManager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <vector>

#include "app/ConfigXml.h"
#include "app/Utils.h"
#include "engine/particle/ParticleFile.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "fx/ParticleAction.h"
#include "fx/ParticleComplex.h"
#include "fx/ParticleFram.h"
#include "fx/ParticleGeneral.h"
#include "fx/ParticleInfoReader.h"
#include "fx/ParticleReal.h"

std::unique_ptr<ParticleManager> ParticleManager::s_pInstance;

namespace {

// The kind record behind the base, built by the kind's create; null on a mismatch.
template <typename Kind, typename Info>
engine::RefPtr<ParticleBase> Build(const sParticleInfo& info) {
  // The type string chose Info, but the record's real class decides: if the two disagree the cast
  // gives null and nothing is built.
  const auto* kindInfo = dynamic_cast<const Info*>(&info);
  if (kindInfo == nullptr) return nullptr;
  return Kind::create(*kindInfo);
}

// An effect on the path of FindUnbuildable's walk, with what it names still to visit.
struct sVisit {
  std::string id;
  std::vector<std::string> named;
  size_t next = 0;
  int height = 1;
  bool bad = false;
};

// Takes in the height of a named effect (-1: bad).
void Fold(sVisit& visit, int height) {
  // The naming effect sits one level above what it names: naming effects of heights 1 and 3 gives
  // max(1, 2, 4) = 4. A height of -1 sets the flag and leaves the height as it was.
  if (height < 0) visit.bad = true;
  visit.height = std::max(visit.height, height + 1);
}

// The ids whose nesting height came out bad (-1).
std::set<std::string> Unbuildable(const std::map<std::string, int>& heights) {
  std::set<std::string> bad;
  for (const auto& [id, height] : heights) {
    if (height < 0) bad.insert(id);
  }
  return bad;
}

}  // namespace

ParticleManager* ParticleManager::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new ParticleManager);
  return s_pInstance.get();
}

void ParticleManager::ResetForTest() {
  s_pInstance.reset(new ParticleManager);
}

bool ParticleManager::Create(const std::string& path) {
  tinyxml2::XMLDocument document;
  if (!LoadConfigXml(path, document)) return false;
  const tinyxml2::XMLElement* root = document.RootElement();
  for (const tinyxml2::XMLElement* e = root->FirstChildElement("Particle"); e != nullptr;
       e = e->NextSiblingElement("Particle")) {
    const char* id = e->Attribute("id");
    // Tested before the element is parsed. Records already in the map are never replaced, so
    // pointers from GetParticleInfo survive a second Create.
    if (id == nullptr || m_particleInfos.count(id) != 0) continue;
    if (std::unique_ptr<sParticleInfo> info = ReadParticleInfo(*e)) {
      m_particleInfos.emplace(info->id, std::move(info));
    }
  }
  // Runs over the whole map after each file, because a later file may define an id that an earlier
  // one named in vain.
  FindUnbuildable();
  return true;
}

void ParticleManager::FindUnbuildable() {
  // Depth-first over what each effect names, with an explicit stack so that a long chain in the
  // file cannot exhaust the call stack. An id met again on the current path is a cycle, which
  // would build effects without end; a chain deeper than kMaxNesting would recurse as deep when
  // built.
  std::map<std::string, int> heights;  // levels of nesting below and including the id; -1: bad
  std::set<std::string> onPath;
  for (const auto& [rootId, rootInfo] : m_particleInfos) {
    if (heights.count(rootId) != 0) continue;
    std::vector<sVisit> stack;
    stack.push_back({rootId, NamedParticleIds(*rootInfo)});
    onPath.insert(rootId);
    while (!stack.empty()) {
      sVisit& top = stack.back();
      if (top.next >= top.named.size()) {
        // All names are visited, so the height is final. The first of 16 chained effects gets 16
        // and passes; a 17th makes it 17, stored as -1, which spreads to whatever names it.
        const int height = top.bad || top.height > kMaxNesting ? -1 : top.height;
        heights[top.id] = height;
        onPath.erase(top.id);
        // The reference top ends with this pop, so the height was copied out for the effect below.
        stack.pop_back();
        if (!stack.empty()) Fold(stack.back(), height);
        continue;
      }
      // The id is copied and the index advanced before the push below, which may move the stack's
      // elements and leave top dangling. On return the walk resumes at the next name.
      const std::string id = top.named[top.next++];
      const auto known = heights.find(id);
      if (known != heights.end()) {
        Fold(top, known->second);
        continue;
      }
      const auto info = m_particleInfos.find(id);
      // If a names b and b names a, b finds a on the path and turns bad, and its -1 then makes a
      // bad too.
      if (info == m_particleInfos.end() || onPath.count(id) != 0) {
        top.bad = true;
        continue;
      }
      onPath.insert(id);
      stack.push_back({id, NamedParticleIds(*info->second)});
    }
  }
  m_unbuildable = Unbuildable(heights);
}

engine::RefPtr<ParticleBase> ParticleManager::CreateParticle(const std::string& id) {
  const sParticleInfo* info = GetParticleInfo(id);
  if (info == nullptr || m_unbuildable.count(id) != 0) return nullptr;
  if (info->type == "fram") return Build<ParticleFram, sFramParticleInfo>(*info);
  if (info->type == "real") return Build<ParticleReal, sRealParticleInfo>(*info);
  if (info->type == "complex") return Build<ParticleComplex, sComplexParticleInfo>(*info);
  if (info->type == "action") return Build<ParticleAction, sActionParticleInfo>(*info);
  if (info->type == "general") return Build<ParticleGeneral, sGeneralParticleInfo>(*info);
  return nullptr;
}

const sParticleInfo* ParticleManager::GetParticleInfo(const std::string& id) const {
  const auto found = m_particleInfos.find(id);
  return found == m_particleInfos.end() ? nullptr : found->second.get();
}

std::vector<std::string> ParticleManager::GetParticleIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, info] : m_particleInfos) ids.push_back(id);
  return ids;
}

void ParticleManager::Preload(const std::string& id,
                              std::vector<engine::RefPtr<engine::Texture>>* textures) {
  std::vector<std::string> images;
  // Depth starts at 1 because the effect itself counts as a level.
  CollectFiles(id, 1, &images);
  engine::TextureCache& cache = engine::TextureCache::shared();
  // Decoded side by side on the workers, then taken in order.
  cache.prefetch(images);
  // An image that fails to load is passed over; one collected twice is appended twice.
  for (const std::string& image : images) {
    if (engine::RefPtr<engine::Texture> texture = cache.add(image)) textures->push_back(texture);
  }
}

void ParticleManager::CollectFiles(const std::string& id, int depth,
                                   std::vector<std::string>* images) {
  const sParticleInfo* info = GetParticleInfo(id);
  if (info == nullptr || m_unbuildable.count(id) != 0 || depth > kMaxNesting) return;
  if (const auto* fram = dynamic_cast<const sFramParticleInfo*>(info)) {
    // With resType 1 the frames are names inside a sheet, not image paths, hence the return before
    // the loop below. The first frame's presence in the cache stands for the whole sheet.
    if (fram->resType == 1) {
      engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
      if (!fram->frames.empty() && frames.spriteFrame(fram->frames[0].res) == nullptr) {
        frames.addSpriteFrames(fram->res);
      }
      return;
    }
    for (const sFramParticleInfo::sFramInfo& frame : fram->frames) images->push_back(frame.res);
  } else if (const auto* real = dynamic_cast<const sRealParticleInfo*>(info)) {
    const engine::ParticleConfig* config = GetSystemConfig(real->res);
    if (config != nullptr && !config->texture.empty()) images->push_back(config->texture);
  } else if (const auto* complex = dynamic_cast<const sComplexParticleInfo*>(info)) {
    for (const sComplexParticleInfo::sInfo& part : complex->parts) {
      CollectFiles(part.name, depth + 1, images);
    }
  } else if (const auto* action = dynamic_cast<const sActionParticleInfo*>(info)) {
    CollectFiles(action->res, depth + 1, images);
  } else if (const auto* general = dynamic_cast<const sGeneralParticleInfo*>(info)) {
    for (const sGeneralParticleInfo::sInfo& source : general->sources) {
      CollectFiles(source.name, depth + 1, images);
    }
  }
}

const engine::ParticleConfig* ParticleManager::GetSystemConfig(const std::string& file) {
  auto found = m_systemConfigs.find(file);
  if (found == m_systemConfigs.end()) {
    // A failed load is stored as an empty optional, so the file is not tried again. Map nodes stay
    // put on later inserts, which keeps returned addresses valid.
    found = m_systemConfigs.emplace(file, engine::ParticleFile::load(file)).first;
  }
  return found->second ? &*found->second : nullptr;
}
