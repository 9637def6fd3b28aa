// scene: TextureCache, the engine's textures by file name, so that an image file is read and
// decoded once however many sprites show it. What is built long before it is shown (the windows
// a game makes at start-up) can be built under a Deferral: its textures then have their sizes
// but not yet their pixels, which load() decodes on worker threads when they are wanted.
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
  // Loads ahead of use, pixels included (while decoding ahead), and keeps the texture through
  // scene changes (until remove()); false when add() would give null.
  bool preload(const std::string& file);
  // Decodes the pixels of those cached textures of these files that have none, on worker
  // threads, and waits for them. A file that can no longer be decoded is warned about by name
  // and its texture draws nothing.
  void load(const std::vector<std::string>& files);
  // Starts decoding image files on worker threads, ahead of their add(): that call then takes
  // the decoded image (waiting for it if need be) instead of decoding it itself, and caches and
  // reports exactly as it would have. Files already cached or missing are skipped; nothing
  // happens while a Deferral lives.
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

  // Whether pixels are decoded ahead of their first use (the default). A run that draws nothing
  // turns it off: add() then makes every PNG's texture from its header alone, as under a
  // Deferral, prefetch() and load() decode nothing, and pixels are decoded only by whatever
  // asks a texture for them.
  void setDecodesAhead(bool ahead) { decodesAhead_ = ahead; }

  // While one lives, add() of a PNG file that is neither cached nor prefetched makes a texture
  // of the file's size without decoding it; its pixels come with load(), or are decoded on
  // their first use. Files that are not PNGs, missing or unreadable are handled as add()
  // always does. Deferrals may nest; each records every file added while it lives.
  class Deferral {
   public:
    Deferral();
    ~Deferral();
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;
    // The files added while this lived whose textures have no pixels, in the order of their
    // first add(); what load() wants to make them whole.
    const std::vector<std::string>& pending() const { return pending_; }

   private:
    friend class TextureCache;
    std::vector<std::string> pending_;
  };

 private:
  TextureCache();
  ~TextureCache();
  // Records a file whose texture has no pixels in every live deferral.
  void notePending(const Texture& texture, const std::string& file);

  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  std::unordered_set<std::string> kept_;  // names that removeUnused() leaves alone
  std::unique_ptr<ImagePrefetch> prefetch_;
  std::vector<Deferral*> deferrals_;  // those alive, innermost last
  bool decodesAhead_ = true;
};

}  // namespace engine
