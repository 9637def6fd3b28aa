// A running scene whose file reader finds the armature fixtures, with the factory emptied before
// and after each test.
#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureFactory.h"
#include "engine/io/FileReader.h"
#include "support/EngineTest.h"

namespace engine::testing {

class ArmatureScene : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedPaths_ = FileReader::shared().searchPaths();
    FileReader::shared().setSearchPaths({VARNOK_TEST_FIXTURES "/armature"});
    ArmatureFactory::shared().removeAllData();
  }
  void TearDown() override {
    ArmatureFactory::shared().removeAllData();
    FileReader::shared().setSearchPaths(savedPaths_);
    EngineTest::TearDown();
  }

  // The fixture soldier, built and added to the scene.
  RefPtr<Armature> addSoldier() {
    EXPECT_TRUE(ArmatureFactory::shared().loadData("Soldier", "skeleton.xml", "texture.xml"));
    RefPtr<Armature> soldier = ArmatureFactory::shared().build("Soldier");
    if (soldier) scene_->addChild(soldier);
    return soldier;
  }

 private:
  std::vector<std::string> savedPaths_;
};

}  // namespace engine::testing
