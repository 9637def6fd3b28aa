// The shipped unit skeletons: every unit record's kind builds its armature from the shipped
// files, with the animations the unit loop plays.
#include <string>
#include <vector>

#include "ContentTest.h"
#include "battle/Unit.h"
#include "engine/armature/ArmatureFactory.h"
#include "support/OffscreenTest.h"

namespace {

// Names are matched exactly, so a skeleton that lacks even one of these fails for its unit.
const char* const kUnitAnimations[] = {"start", "idle", "attack", "reload", "die"};

class UnitSkeletonContent : public engine::testing::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    engine::FileReader::shared().setSearchPaths({content::kAssets});
    // The factory, reader and data center are shared by the whole process, so armature data left
    // by an earlier test is dropped before Create(); the search path is set first.
    engine::ArmatureFactory::shared().removeAllData();
    DataCenter::ResetForTest();
    ASSERT_TRUE(DataCenter::GetInstance()->Create());
  }
  void TearDown() override {
    DataCenter::ResetForTest();
    engine::ArmatureFactory::shared().removeAllData();
    engine::FileReader::shared().setSearchPaths({});
    OffscreenTest::TearDown();
  }
};

TEST_F(UnitSkeletonContent, EveryUnitRecordBuildsItsKindsArmature) {
  const std::vector<int> ids = content::RecordIds("Config/UnitConfig.xml");
  // An empty id list would skip the loop below and let the test pass without building a single
  // unit.
  ASSERT_FALSE(ids.empty());
  for (const int id : ids) {
    const engine::RefPtr<engine::Node> preview = Unit::CreatePreview(id);
    // The raw pointer looks into the node that `preview` owns, so it is good only within this pass
    // of the loop.
    const auto* armature = dynamic_cast<const engine::Armature*>(preview.get());
    ASSERT_NE(armature, nullptr) << "unit " << id;
    EXPECT_GT(armature->childCount(), 0u) << "unit " << id;
    for (const char* animation : kUnitAnimations) {
      EXPECT_TRUE(armature->hasAnimation(animation)) << "unit " << id << " " << animation;
    }
  }
}

}  // namespace
