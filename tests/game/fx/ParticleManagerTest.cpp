/*
 * Exercises the path from the effect configuration to built effects: Create() reads definitions
 * into records, GetParticleInfo() looks one up by id, and CreateParticle() builds an effect from
 * it, following the ids it names. The manager is one shared instance whose records are already
 * loaded when a test begins, and a further Create() adds to them rather than replacing them. Tests
 * that need other input write it to a temporary folder and change the search paths; starting
 * without records takes ResetForTest() first.
 */
#include "fx/ParticleManager.h"

#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "app/Utils.h"
#include "engine/io/FileReader.h"
#include "game/fx/FxTest.h"
#include "support/TestFolder.h"

namespace {

using fxtest::FixtureFolder;
using ParticleManagerTest = fxtest::FxTest;

ParticleManager* Manager() {
  return ParticleManager::GetInstance();
}

template <typename Info>
const Info* InfoOf(const std::string& id) {
  // Null covers two cases, an id without a record and a record of another kind, so a non-null
  // result also proves which kind was read.
  return dynamic_cast<const Info*>(Manager()->GetParticleInfo(id));
}

TEST_F(ParticleManagerTest, ReadsTheSharedPartAndEachKind) {
  const auto* still = InfoOf<sFramParticleInfo>("Still");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->id, "Still");
  EXPECT_EQ(still->type, "fram");
  EXPECT_EQ(still->scale, engine::Vec2(2, 3));
  EXPECT_EQ(still->rotation, 30.0f);
  EXPECT_EQ(still->offset, engine::Vec2(10, 20));
  EXPECT_TRUE(still->loop);
  EXPECT_TRUE(still->deleteSelf);
  EXPECT_EQ(still->rate, 1.0f / 6.0f);
  EXPECT_EQ(still->resType, 0);
  EXPECT_FALSE(still->hasEvents);

  const auto* fire = InfoOf<sFramParticleInfo>("Fire");
  ASSERT_NE(fire, nullptr);
  ASSERT_EQ(fire->frames.size(), 3u);  // only "Fram" children count
  EXPECT_TRUE(fire->hasEvents);
  EXPECT_EQ(fire->frames[0].event, "");
  EXPECT_EQ(fire->frames[1].event, "fire1");
  EXPECT_EQ(fire->frames[2].res, "Image/fx/f3.png");
  EXPECT_EQ(fire->frames[2].event, "fire2");
  const auto* sheet = InfoOf<sFramParticleInfo>("Sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->resType, 1);
  EXPECT_EQ(sheet->res, "Image/fx/sheet.xml");
  EXPECT_FALSE(sheet->loop);
  EXPECT_FALSE(sheet->deleteSelf);

  const auto* burst = InfoOf<sRealParticleInfo>("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->res, "fx/burst.xml");
  EXPECT_EQ(burst->posType, 2);
  EXPECT_EQ(InfoOf<sRealParticleInfo>("BurstLoop")->posType, 1);
  const auto* keep = InfoOf<sRealParticleInfo>("BurstKeep");
  EXPECT_EQ(keep->posType, 0);
  EXPECT_FALSE(keep->loop);  // every kind but frames defaults both flags to false
  EXPECT_FALSE(keep->deleteSelf);

  const auto* pair = InfoOf<sComplexParticleInfo>("Pair");
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(pair->parts.size(), 2u);
  EXPECT_EQ(pair->parts[0].delay, 0.0f);
  EXPECT_EQ(pair->parts[0].scale, engine::Vec2(1, 1));
  EXPECT_EQ(pair->parts[1].name, "Once");
  EXPECT_EQ(pair->parts[1].delay, 0.5f);
  EXPECT_EQ(pair->parts[1].offset, engine::Vec2(10, 0));
  EXPECT_EQ(pair->parts[1].scale, engine::Vec2(2, 2));

  const auto* slide = InfoOf<sActionParticleInfo>("Slide");
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->res, "Loop");
  ASSERT_NE(slide->action, nullptr);
  EXPECT_EQ(slide->action->name, "Sequence");
  EXPECT_EQ(slide->action->parent, nullptr);
  ASSERT_EQ(slide->action->children.size(), 3u);
  const auto& move = *slide->action->children[2];
  EXPECT_EQ(move.name, "MoveTo");
  // The parent is the very object the record holds, not a copy of it, so the link is valid as long
  // as the record is.
  EXPECT_EQ(move.parent, slide->action.get());
  EXPECT_EQ(move.params, (std::vector<std::string>{"0.5", "100", "50"}));
  EXPECT_EQ(slide->action->children[1]->name, "Spin");

  const auto* trail = InfoOf<sGeneralParticleInfo>("Trail");
  ASSERT_NE(trail, nullptr);
  ASSERT_EQ(trail->sources.size(), 1u);
  EXPECT_EQ(trail->sources[0].name, "Still");
  EXPECT_EQ(trail->sources[0].rate, 0.25f);
  EXPECT_EQ(trail->sources[0].scale, engine::Vec2(0.5f, 0.5f));
}

TEST_F(ParticleManagerTest, AOneNumberScaleOrOffsetKeepsTheDefault) {
  const auto* info = InfoOf<sFramParticleInfo>("OneNumberScale");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->scale, engine::Vec2(1, 1));
  EXPECT_EQ(info->offset, engine::Vec2(0, 0));
  // Building the effect as well shows that the default scale reaches the sprite, where a scale
  // read as (x, 0) would flatten the image.
  engine::RefPtr<ParticleBase> effect = Add("OneNumberScale");
  ASSERT_NE(effect, nullptr);
  const engine::Sprite* sprite = SpriteOf(*effect);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->scaleX(), 1.0f);
  EXPECT_EQ(sprite->scaleY(), 1.0f);
  EXPECT_EQ(effect->contentSize(), engine::Size(4, 4));
}

TEST_F(ParticleManagerTest, TheFirstDefinitionOfAnIdWins) {
  const auto* explode = InfoOf<sFramParticleInfo>("Explode");
  ASSERT_NE(explode, nullptr);
  EXPECT_EQ(explode->rate, 0.25f);
  EXPECT_EQ(explode->frames[0].res, "Image/fx/f1.png");

  // Loading again adds nothing and changes nothing: effects hold on to their records.
  const sParticleInfo* before = Manager()->GetParticleInfo("Explode");
  // The call succeeds though the ids in the text are already known. An equal pointer afterwards
  // shows that the record was neither replaced nor moved in memory.
  ASSERT_TRUE(Manager()->Create("Config/ParticleConfig.xml"));
  EXPECT_EQ(Manager()->GetParticleInfo("Explode"), before);
}

TEST_F(ParticleManagerTest, BadEffectsAreSkippedOrNotBuilt) {
  struct Case {
    const char* id;
    bool hasRecord;
  };
  // The flag splits two kinds of failure: false is a definition dropped while reading or absent
  // altogether, true is one that was read but fails when an effect is built from it.
  const Case cases[] = {
      {"Unknown", false},           // a type none of the five
      {"NoType", false},            //
      {"RealWithoutRes", false},    // required attributes missing
      {"ActionWithoutRes", false},  //
      {"FrameWithoutRes", false},   //
      {"SheetWithoutRes", false},   //
      {"ChildWithoutName", false},  //
      {"NotAParticle", false},      // not a "Particle" element
      {"Nowhere", false},           // never defined
      {"NoFrames", true},           // a frame animation without frames
      {"MissingImage", true},       // its first image cannot be loaded
      {"MissingSheet", true},       // nor its sheet
      {"MissingParticleFile", true},
      {"ActionOfNothing", true},  // names an effect without a record
      {"ComplexOfNothing", true},
      {"ActionOfNothingInside", true},  // through another effect
      {"CycleA", true},                 // names itself through another effect
      {"CycleB", true},
      {"SelfTrail", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Manager()->GetParticleInfo(c.id) != nullptr, c.hasRecord);
    // For the cyclic ids this call also has to return at all: building "CycleA" leads back to
    // "CycleA" through another effect, so the recursion needs a stop.
    EXPECT_EQ(Manager()->CreateParticle(c.id), nullptr);
  }
  // After all these failures the manager must still build an ordinary effect.
  EXPECT_NE(Manager()->CreateParticle("Still"), nullptr);
}

TEST_F(ParticleManagerTest, ATextThatDoesNotParseFailsAndKeepsWhatWasLoaded) {
  EXPECT_FALSE(Manager()->Create("malformed/Config/ParticleConfig.xml"));
  EXPECT_FALSE(Manager()->Create("Config/Missing.xml"));
  EXPECT_NE(Manager()->GetParticleInfo("Loop"), nullptr);
  EXPECT_NE(Manager()->CreateParticle("Loop"), nullptr);
}

TEST_F(ParticleManagerTest, ReadsAScrambledFile) {
  const std::string plain = GetEncFileData("Config/ParticleConfig.xml");
  ASSERT_FALSE(plain.empty());
  std::string scrambled = plain;
  // XOR with the same key is its own inverse, so this pass gives the form that a second pass while
  // reading turns back into plain text. The marker is put in front afterwards, unscrambled, so
  // that a reader can tell the two forms apart.
  XorCrypt(build::kConfigKey.data(), build::kConfigKey.size(),
           reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
  engine::testing::TestFolder folder;
  folder.write("Config/ParticleConfig.xml", kEncFileMarker + scrambled);
  // The temporary folder is listed ahead of the fixture folder so that its configuration is the
  // one to be found; the fixture folder stays for the other files the effects need.
  engine::FileReader::shared().setSearchPaths({folder.path(), FixtureFolder()});

  // A definition already loaded wins over a later one, so without the reset "Fire" would still be
  // the record read from the plain text and the test would prove nothing.
  ParticleManager::ResetForTest();
  ASSERT_TRUE(Manager()->Create("Config/ParticleConfig.xml"));
  const auto* fire = InfoOf<sFramParticleInfo>("Fire");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->frames.size(), 3u);
  EXPECT_NE(Manager()->CreateParticle("Fire"), nullptr);
}

TEST_F(ParticleManagerTest, AChainNestedTooDeepIsNotBuiltAndDoesNotExhaustTheStack) {
  // 5000 moved effects, each moving the next; the last one moves a still image.
  constexpr int kChain = 5000;
  std::string text = "<ParticleConfig>\n";
  for (int i = 0; i < kChain; ++i) {
    // Each link names the next, so building one means building all that follow: "Chain0" names
    // "Chain1", and "Chain4999" names "Still", which ends the chain.
    const std::string next = i + 1 < kChain ? "Chain" + std::to_string(i + 1) : "Still";
    text +=
        R"(<Particle id="Chain)" + std::to_string(i) + R"(" type="action" res=")" + next + "\"/>\n";
  }
  text += "</ParticleConfig>\n";
  engine::testing::TestFolder folder;
  folder.write("Config/Chain.xml", text);
  engine::FileReader::shared().setSearchPaths({folder.path(), FixtureFolder()});

  // There is no reset here: "Still" must come from the records loaded earlier, as this text
  // defines only the chain.
  ASSERT_TRUE(Manager()->Create("Config/Chain.xml"));
  EXPECT_EQ(Manager()->CreateParticle("Chain0"), nullptr);
  // Chain4984 to Chain4999 are 16 actions, which with the image make 17 levels, one too many.
  // Starting at Chain4985 gives 16 levels, the deepest nesting that is built.
  EXPECT_EQ(Manager()->CreateParticle("Chain4984"), nullptr);  // 16 actions and the image
  EXPECT_NE(Manager()->CreateParticle("Chain4985"), nullptr);  // 15 and the image
}

}  // namespace
