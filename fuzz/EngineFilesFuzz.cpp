// Fuzz entries for the engine's own file formats: layouts, particle systems, skeletons with their
// texture atlases. Each loader reads from the file reader's in-memory overlay.
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/io/FileReader.h"
#include "engine/particle/ParticleFile.h"
#include "engine/scene/AtlasFile.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LayoutLoader.h"

namespace {

// A 16 x 16 RGBA PNG, the image every fuzzed atlas names.
const uint8_t kAtlasImage[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f,
    0xf3, 0xff, 0x61, 0x00, 0x00, 0x00, 0x1d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x1f, 0x26, 0x20, 0xfd, 0x9f, 0x61, 0xd4, 0x80, 0x51, 0x03, 0x46,
    0x0d, 0x18, 0x2e, 0x06, 0x00, 0x00, 0x31, 0xb5, 0xfe, 0x10, 0x19, 0xec, 0x38, 0xf3, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

int Depth(const engine::Node& node) {
  int deepest = 0;
  for (const engine::RefPtr<engine::Node>& child : node.children()) {
    deepest = std::max(deepest, Depth(*child));
  }
  return deepest + 1;
}

}  // namespace

int FuzzLayout(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const engine::RefPtr<engine::Widget> root =
          engine::LayoutLoader::loadFromString(text, "fuzz.layout")) {
    // Widgets may add inner nodes of their own, one level each at most.
    FUZZ_CHECK(Depth(*root) <= 2 * engine::LayoutLoader::kMaxDepth);
  }
  return 0;
}

int FuzzParticle(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto config = engine::ParticleFile::parse(text, "fuzz.xml")) {
    FUZZ_CHECK(config->totalParticles >= 1);
    FUZZ_CHECK(config->totalParticles <= engine::ParticleConfig::kMaxParticles);
  }
  return 0;
}

int FuzzArmature(const uint8_t* data, size_t size) {
  const std::vector<std::string> files = SplitAtNul(data, size, 2);
  engine::FileReader& reader = engine::FileReader::shared();
  reader.setOverlayFile("fuzz/skeleton.xml", {files[0].begin(), files[0].end()});
  reader.setOverlayFile("fuzz/texture.xml", {files[1].begin(), files[1].end()});
  reader.setOverlayFile("fuzz/atlas.png", {std::begin(kAtlasImage), std::end(kAtlasImage)});

  if (const auto atlas = engine::AtlasFile::read("fuzz/texture.xml")) {
    FUZZ_CHECK(atlas->frames().size() <= engine::AtlasFile::kMaxRegions);
    for (const auto& [name, frame] : atlas->frames()) FUZZ_CHECK(frame && !name.empty());
  }
  engine::ArmatureFactory& factory = engine::ArmatureFactory::shared();
  const bool loaded = factory.loadData("fuzz", "fuzz/skeleton.xml", "fuzz/texture.xml");
  FUZZ_CHECK(factory.hasData("fuzz") == loaded);
  // Building needs an armature's name; the skeleton's own names are unknown here, so one that no
  // skeleton can hold (the file ends at its first 0 byte) must give null whatever was loaded.
  FUZZ_CHECK(!factory.build(std::string("\0 no such armature", 18), "fuzz"));
  factory.removeAllData();
  engine::TextureCache::shared().removeAll();
  reader.clearOverlay();
  return 0;
}
