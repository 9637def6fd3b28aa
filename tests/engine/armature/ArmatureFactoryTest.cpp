/*
 * Checks that armature data is loaded under a name, built from that name and dropped again, and
 * that faulty files register nothing. The factory is one shared object, so the tests rely on the
 * base fixture to empty it around each of them and to point the file reader at the fixture files.
 * Loading comes first, then building; a name without data builds null.
 */
#include "engine/armature/ArmatureFactory.h"

#include <gtest/gtest.h>

#include <string>

#include "ArmatureScene.h"

namespace {

using engine::RefPtr;

class ArmatureFactoryFixture : public engine::testing::ArmatureScene {
 protected:
  engine::ArmatureFactory& factory() { return engine::ArmatureFactory::shared(); }
};

// Named after the class under test.
using ArmatureFactory = ArmatureFactoryFixture;

TEST_F(ArmatureFactory, LoadsOnceAndBuildsByName) {
  EXPECT_FALSE(factory().hasData("Soldier"));
  // The name is the key for everything that follows; the two paths matter only while the name is
  // not yet loaded.
  ASSERT_TRUE(factory().loadData("Soldier", "skeleton.xml", "texture.xml"));
  EXPECT_TRUE(factory().hasData("Soldier"));
  // The second load reads nothing: even files that do not exist give true.
  EXPECT_TRUE(factory().loadData("Soldier", "gone.xml", "gone.xml"));

  RefPtr<engine::Armature> soldier = factory().build("Soldier");
  ASSERT_TRUE(soldier);
  EXPECT_EQ(soldier->armatureName(), "Soldier");
  EXPECT_TRUE(soldier->bone("body"));
  EXPECT_EQ(soldier->bone("arm")->parent(), soldier->bone("body"));
  EXPECT_FALSE(soldier->bone("tail"));
  EXPECT_EQ(soldier->currentAnimation(), "");
  EXPECT_TRUE(soldier->hasAnimation("attack"));

  // The second argument selects an armature inside the loaded data: the matching name builds, any
  // other gives null.
  EXPECT_TRUE(factory().build("Soldier", "Soldier"));
  EXPECT_FALSE(factory().build("Soldier", "Other"));
  EXPECT_FALSE(factory().build("Nobody"));

  // An armature outlives the data it was built from.
  factory().removeData("Soldier");
  EXPECT_FALSE(factory().hasData("Soldier"));
  EXPECT_FALSE(factory().build("Soldier"));
  scene_->addChild(soldier);
  EXPECT_TRUE(soldier->play("attack", 1));
  // One play of "attack" lasts 10 frames, so 20 steps finish it even though the factory no longer
  // holds its data.
  step(20);
  EXPECT_FALSE(soldier->isPlaying());
}

TEST_F(ArmatureFactory, BadFilesLoadNothingAndBuildNull) {
  struct Case {
    const char* skeleton;
    const char* atlas;
  };
  // The first nine pairs vary the skeleton against a good atlas, the last four vary the atlas
  // against a good skeleton. Two pairs pass an existing file in the wrong role.
  for (const Case c :
       {Case{"missing.xml", "texture.xml"}, Case{"bad-malformed.xml", "texture.xml"},
        Case{"bad-missing-parent.xml", "texture.xml"}, Case{"bad-cycle.xml", "texture.xml"},
        Case{"bad-missing-region.xml", "texture.xml"},
        Case{"bad-keys-out-of-order.xml", "texture.xml"},
        Case{"bad-missing-duration.xml", "texture.xml"}, Case{"bad-event-bone.xml", "texture.xml"},
        Case{"texture.xml", "texture.xml"}, Case{"skeleton.xml", "missing.xml"},
        Case{"skeleton.xml", "bad-atlas-missing-image.xml"},
        Case{"skeleton.xml", "bad-atlas-region-outside.xml"},
        Case{"skeleton.xml", "skeleton.xml"}}) {
    SCOPED_TRACE(std::string(c.skeleton) + " + " + c.atlas);
    // The same name serves every pair. A name that did get loaded would make later loads return
    // true without reading, so the first failing pair is the one to look at.
    EXPECT_FALSE(factory().loadData("Soldier", c.skeleton, c.atlas));
    EXPECT_FALSE(factory().hasData("Soldier"));
    EXPECT_FALSE(factory().build("Soldier"));
  }
}

}  // namespace
