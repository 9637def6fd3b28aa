/*
 * Maps names to shared textures and decides when their files are decoded. add() is the way in: it
 * answers from the map, then from an image the prefetch workers hold, then from the file itself.
 * While a Deferral is alive, or decoding ahead is off, a PNG gets a pending texture with only its
 * size, and its name is noted in each live Deferral. load() later fills pending textures through
 * the workers. Names in kept_ survive removeUnused().
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileReader.h"
#include "scene/ImagePrefetch.h"

namespace engine {

TextureCache& TextureCache::shared() {
  // Never destroyed: textures may be released by nodes that outlive static destruction order.
  static auto* cache = new TextureCache;
  return *cache;
}

TextureCache::TextureCache() : prefetch_(std::make_unique<ImagePrefetch>()) {}
TextureCache::~TextureCache() = default;

void TextureCache::prefetch(const std::vector<std::string>& files) {
  // What is built under a deferral is meant to wait for its pixels.
  if (!deferrals_.empty() || !decodesAhead_) return;
  Image::prepareDecoding();
  for (const std::string& file : files) {
    // Textures already cached, even pending ones, are not queued: add() would answer from the map
    // and never take the decoded image.
    if (textures_.count(file) != 0 || prefetch_->has(file)) continue;
    // Missing files are left to add(), which reports them.
    if (auto bytes = FileReader::shared().readBytes(file)) prefetch_->add(file, std::move(*bytes));
  }
}

void TextureCache::cancelPrefetch(const std::vector<std::string>& files) {
  for (const std::string& file : files) prefetch_->drop(file);
}

void TextureCache::removeAll() {
  prefetch_->clear();
  textures_.clear();
  kept_.clear();
}

bool TextureCache::preload(const std::string& file) {
  const RefPtr<Texture> texture = add(file);
  if (!texture) return false;
  // add() may have answered with a pending texture, so it is filled here.
  if (!texture->hasPixels()) load({file});
  kept_.insert(file);
  // With decoding ahead turned off, a pending texture counts as success; otherwise pixels or a
  // renderer's copy must exist.
  return !decodesAhead_ || texture->hasPixels() || texture->deviceCopies() > 0;
}

// Works in two passes: every file is queued before the first result is awaited, so that the
// workers can decode several at once.
void TextureCache::load(const std::vector<std::string>& files) {
  if (!decodesAhead_) return;
  Image::prepareDecoding();
  // These pointers lead into textures_, so no entry may be added or removed until the second loop
  // ends.
  std::vector<std::pair<const std::string*, Texture*>> queued;
  for (const std::string& file : files) {
    const auto found = textures_.find(file);
    // A texture a renderer holds a copy of is drawn from that copy.
    if (found == textures_.end() || found->second->hasPixels() ||
        found->second->deviceCopies() > 0 || prefetch_->has(file)) {
      // A name listed twice is skipped the second time, because the first one is already queued.
      continue;
    }
    if (auto bytes = FileReader::shared().readBytes(file)) {
      prefetch_->add(file, std::move(*bytes));
      queued.emplace_back(&found->first, found->second.get());
    } else {
      found->second->image();  // says that the file is gone
    }
  }
  for (const auto& [file, texture] : queued) {
    std::optional<std::optional<Image>> decoded = prefetch_->take(*file);
    // What the workers could not use is tried once more the ordinary way, which warns.
    if (!decoded || !*decoded || !texture->setPixels(std::move(**decoded))) texture->image();
  }
}

void TextureCache::notePending(const Texture& texture, const std::string& file) {
  if (texture.hasPixels()) return;
  // Nested deferrals each get the name, once however often the file is asked for.
  for (Deferral* deferral : deferrals_) {
    std::vector<std::string>& pending = deferral->pending_;
    if (std::find(pending.begin(), pending.end(), file) == pending.end()) pending.push_back(file);
  }
}

TextureCache::Deferral::Deferral() {
  shared().deferrals_.push_back(this);
}

TextureCache::Deferral::~Deferral() {
  std::vector<Deferral*>& alive = shared().deferrals_;
  // Found by search, not popped from the back, so deferrals may end in any order.
  alive.erase(std::find(alive.begin(), alive.end(), this));
}

void TextureCache::removeUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    const Texture& texture = *it->second;
    // Device copies are taken off the count, leaving the cache's own reference when nothing else
    // uses the texture: 3 references with 2 device copies give 1, so it is unused.
    const bool unused = texture.referenceCount() - texture.deviceCopies() == 1;
    // erase() returns the next entry, which keeps the loop valid after a removal.
    it = unused && kept_.count(it->first) == 0 ? textures_.erase(it) : std::next(it);
  }
}

RefPtr<Texture> TextureCache::add(const std::string& file) {
  if (auto found = textures_.find(file); found != textures_.end()) {
    // A cached texture may still be pending, and a deferral opened since must learn of it too.
    notePending(*found->second, file);
    return found->second;
  }
  std::optional<Image> image;
  // The outer optional says whether the file was queued, the inner one whether it decoded. A
  // queued file that is no image therefore reaches the warning below without being read again.
  if (auto prefetched = prefetch_->take(file)) {
    image = std::move(*prefetched);
  } else {
    const auto bytes = FileReader::shared().readBytes(file);
    if (!bytes) {
      logWarning("texture", "no image file '%s'", file.c_str());
      return nullptr;
    }
    const bool later = !deferrals_.empty() || !decodesAhead_;
    // When no PNG size can be read, the image is decoded at once, even under a deferral.
    if (const auto size = later ? Image::pngSize(*bytes) : std::nullopt) {
      RefPtr<Texture> texture = Texture::createPending(file, size->first, size->second);
      if (!texture) return nullptr;
      textures_[file] = texture;
      notePending(*texture, file);
      return texture;
    }
    image = Image::decode(*bytes);
  }
  if (!image) {
    logWarning("texture", "'%s' is not an image", file.c_str());
    return nullptr;
  }
  RefPtr<Texture> texture = Texture::create(std::move(*image), file);
  if (texture) textures_[file] = texture;
  return texture;
}

// An existing entry of this name is replaced in the map; holders of the old texture keep theirs.
bool TextureCache::add(const std::string& name, Image image) {
  RefPtr<Texture> texture = Texture::create(std::move(image));
  if (!texture) return false;
  textures_[name] = std::move(texture);
  kept_.insert(name);  // there is no file to load it again from
  return true;
}

// A plain lookup: it neither loads the file nor notes a pending texture.
Texture* TextureCache::get(const std::string& file) const {
  const auto found = textures_.find(file);
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::remove(const std::string& file) {
  // Only the cache's reference goes; nodes still holding the texture keep it alive.
  textures_.erase(file);
  kept_.erase(file);
}

}  // namespace engine
