// scene: TextureCache, the engine's textures by file name, so that an image file is read and
// decoded once however many sprites show it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Texture.h"

namespace engine {

class ImagePrefetch;

// Main thread only.
class TextureCache {
 public:
  static TextureCache& shared();

  // The texture of an image file found through FileReader::shared()'s search paths, loaded on
  // the first call; null (and nothing cached) when the file is missing or not an image.
  RefPtr<Texture> add(const std::string& file);
  // Caches an image made in memory under a name, replacing what the name held, and keeps it
  // through scene changes (until remove()); false when the image is empty.
  bool add(const std::string& name, Image image);
  // Loads ahead of use and keeps the texture through scene changes (until remove()); false
  // when add() would give null.
  bool preload(const std::string& file);
  // Starts decoding image files on worker threads, ahead of their add(): that call then takes
  // the decoded image (waiting for it if need be) instead of decoding it itself, and caches and
  // reports exactly as it would have. Files already cached or missing are skipped.
  void prefetch(const std::vector<std::string>& files);
  // Drops what prefetch() holds of these files and no add() took.
  void cancelPrefetch(const std::vector<std::string>& files);
  // Non-owning; null when nothing is cached under the name.
  Texture* get(const std::string& file) const;
  // Drops the cache's reference; sprites that show the texture keep it alive.
  void remove(const std::string& file);
  // Also drops what prefetch() still holds.
  void removeAll();
  // Drops the textures that nothing but the cache (and renderers' device copies) holds, apart
  // from preloaded ones and those made in memory. The frame loop calls it on every scene
  // change.
  void removeUnused();
  size_t size() const { return textures_.size(); }

 private:
  TextureCache();
  ~TextureCache();

  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  std::unordered_set<std::string> kept_;  // names that removeUnused() leaves alone
  std::unique_ptr<ImagePrefetch> prefetch_;
};

}  // namespace engine
