// The examples of docs/formats.md, read straight from the document, load through their loaders,
// so that the document cannot drift from what the code accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureFactory.h"
#include "engine/io/FileReader.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/AtlasFile.h"
#include "engine/scene/Image.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

// The macro has to expand to a string literal, since it is joined to the rest of the path at
// compile time. The document lies two folders above the fixtures.
constexpr const char* kDocument = VARNOK_TEST_FIXTURES "/../../docs/formats.md";

// The first ```xml block under the "## <section>" heading; empty when there is none.
std::string example(const std::string& section) {
  // A document that cannot be opened ends the loop at once and gives the same empty result as a
  // missing section.
  std::ifstream in(kDocument);
  std::string line, block;
  bool inSection = false, inBlock = false;
  while (std::getline(in, line)) {
    // Tested before the headings, so a line inside the block that begins with "## " counts as
    // content and does not end the section.
    if (inBlock) {
      if (line == "```") return block;
      block += line + "\n";
    } else if (line.rfind("## ", 0) == 0) {
      // Another heading of this level switches the flag off again, so a section without a block
      // does not borrow the next one's. A "### " line does not match the prefix and leaves the
      // section open.
      inSection = line == "## " + section;
    } else if (inSection && line == "```xml") {
      inBlock = true;
    }
  }
  // Also reached when a block is not closed before the end of the document; the lines gathered so
  // far are then dropped.
  return {};
}

class FormatsDocTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With the test's folder as the sole search path, short names such as "sparks.xml" resolve to
    // the files written by the test.
    FileReader::shared().setSearchPaths({folder_.path()});
    ArmatureFactory::shared().removeAllData();
  }
  // The factory, texture cache and file reader are shared and outlive the test, so armatures,
  // textures and the search path are cleared before the next test can meet them.
  void TearDown() override {
    ArmatureFactory::shared().removeAllData();
    TextureCache::shared().removeAll();
    FileReader::shared().setSearchPaths({});
    EngineTest::TearDown();
  }

  // Writes the section's example at `file` in the test's folder; false when there is none.
  bool writeExample(const std::string& section, const std::string& file) {
    const std::string text = example(section);
    if (text.empty()) return false;
    folder_.write(file, text);
    return true;
  }
  bool writeImage(const std::string& file, int width, int height) {
    Image image(width, height);
    image.fill(0, 0, width, height, {255, 255, 255, 255});
    const std::filesystem::path path = folder_.path(file);
    // A name such as "Image/fx/dot.png" needs its folders Image and fx to exist before the file is
    // written.
    std::filesystem::create_directories(path.parent_path());
    return image.savePng(path.string());
  }

  testing::TestFolder folder_;
};

// Named after what is under test.
using FormatsDoc = FormatsDocTest;

TEST_F(FormatsDoc, TheParticleExampleMakesASystem) {
  ASSERT_TRUE(writeExample("Particle systems", "sparks.xml"));
  // The image has to lie where the example's texture path leads. The check of texture() below
  // fails if the document names another file.
  ASSERT_TRUE(writeImage("Image/fx/dot.png", 4, 4));
  RefPtr<ParticleSystem> system = ParticleSystem::create("sparks.xml");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->config().totalParticles, 40);
  EXPECT_EQ(system->positionType(), ParticlePositionType::Relative);
  EXPECT_NE(system->texture(), nullptr);
}

TEST_F(FormatsDoc, TheAtlasExampleGivesItsRegions) {
  ASSERT_TRUE(writeExample("Texture atlases", "walker.xml"));
  ASSERT_TRUE(writeImage("walker.png", 64, 32));
  const std::optional<AtlasFile> atlas = AtlasFile::read("walker.xml");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->frames().size(), 2u);
  EXPECT_TRUE(atlas->frame("walk0"));
  EXPECT_TRUE(atlas->frame("walk1"));
}

TEST_F(FormatsDoc, TheSkeletonExamplePlaysItsEventsAndCompletes) {
  ASSERT_TRUE(writeExample("Skeletons", "skeleton.xml"));
  // The two regions are the parts the skeleton example draws. Both fit the 16 by 16 image: body
  // fills the left half, arm starts at x = 8.
  folder_.write("texture.xml", R"(<atlas image="parts.png">
  <region name="body" x="0" y="0" width="8" height="16"/>
  <region name="arm" x="8" y="0" width="8" height="4"/>
</atlas>)");
  ASSERT_TRUE(writeImage("parts.png", 16, 16));
  ASSERT_TRUE(ArmatureFactory::shared().loadData("Doc", "skeleton.xml", "texture.xml"));
  RefPtr<Armature> soldier = ArmatureFactory::shared().build("Soldier");
  ASSERT_TRUE(soldier);
  EXPECT_EQ(soldier->bone("arm")->parent(), soldier->bone("body"));
  std::vector<std::string> heard;
  // Listeners go on before play(), so an event at the very start of the animation is not missed.
  soldier->addFrameEventListener(
      [&heard](Armature&, const std::string& bone, const std::string& event) {
        // The bone name leads, so "arm:fire1" came from the arm, while ":end" came with an empty
        // bone name.
        heard.push_back(bone + ":" + event);
      });
  soldier->addCompleteListener(
      [&heard](Armature&, const std::string& animation) { heard.push_back("done " + animation); });
  scene_->addChild(soldier);
  ASSERT_TRUE(soldier->play("attack", 1));
  // The frames run through the scene, which is why the armature was added to it first. Twelve must
  // cover one full play, and completion has to be heard after the last frame event.
  step(12);
  EXPECT_EQ(heard, (std::vector<std::string>{"arm:fire1", ":end", "done attack"}));
}

TEST_F(FormatsDoc, TheLayoutExampleLoadsItsWidgets) {
  const std::string text = example("Layouts");
  ASSERT_FALSE(text.empty());
  RefPtr<Widget> root = LayoutLoader::loadFromString(text, "the layout example");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->contentSize(), Size(720, 480));
  // Names are matched as the document spells them, "spwanBar" included, so a correction there has
  // to be repeated here.
  for (const char* name : {"btnPause", "spwanBar", "unitTemplate", "unitPic"}) {
    EXPECT_NE(findByName(root.get(), name), nullptr) << name;
  }
  auto* list = findByName<ListView>(root.get(), "unitListView");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->contentSize(), Size(720, 110));
  auto* cost = findByName<Text>(root.get(), "cost");
  ASSERT_NE(cost, nullptr);
  // The cost is kept as text, hence the comparison with "100" and not with a number.
  EXPECT_EQ(cost->string(), "100");
}

}  // namespace
}  // namespace engine
