/*
 * Checks effects that wrap a particle system: how the record sets the system up, that parsed
 * system files are cached, and what happens when a pass ends. The end depends on two flags of the
 * record: deleteSelf removes the effect from its parent, loop starts another pass, and with
 * neither it stays until Restart(). The tests let time run with step() and collect the movement
 * events through Reports, which is attached before the first step.
 */
#include "fx/ParticleReal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "game/fx/FxTest.h"

namespace {

using ParticleRealTest = fxtest::FxTest;
using fxtest::Reports;
using Type = ParticleBase::MovementEventType;

engine::ParticleSystem* SystemOf(const ParticleBase& effect) {
  // Gives null unless the effect has exactly one child and that child is a particle system. The
  // pointer owns nothing, so the effect must outlive it.
  if (effect.childCount() != 1) return nullptr;
  return dynamic_cast<engine::ParticleSystem*>(effect.children()[0].get());
}

TEST_F(ParticleRealTest, SetsUpItsSystemFromTheRecord) {
  engine::RefPtr<ParticleBase> effect = Add("Burst");
  ASSERT_NE(effect, nullptr);
  const engine::ParticleSystem* system = SystemOf(*effect);
  ASSERT_NE(system, nullptr);
  // A posType of 2 in the record becomes Grouped, and the 1 of "BurstLoop" below becomes Relative.
  EXPECT_EQ(system->positionType(), engine::ParticlePositionType::Grouped);
  EXPECT_EQ(system->position(), engine::Vec2(3, 4));
  EXPECT_EQ(system->sourcePosition(), engine::Vec2(0, 0));
  engine::RefPtr<ParticleBase> loop = Add("BurstLoop");
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(SystemOf(*loop), nullptr);
  EXPECT_EQ(SystemOf(*loop)->positionType(), engine::ParticlePositionType::Relative);
}

// The system file is read and parsed by the first effect only: later ones are built even when
// the file can no longer be found.
TEST_F(ParticleRealTest, ReadsEachSystemFileOnce) {
  ParticleManager* manager = ParticleManager::GetInstance();
  const auto* info = dynamic_cast<const sRealParticleInfo*>(manager->GetParticleInfo("Burst"));
  ASSERT_NE(info, nullptr);
  ASSERT_NE(Add("Burst"), nullptr);
  const engine::ParticleConfig* parsed = manager->GetSystemConfig(info->res);
  ASSERT_NE(parsed, nullptr);

  const std::vector<std::string> paths = engine::FileReader::shared().searchPaths();
  // With no search paths a fresh read cannot succeed, so the same pointer and a second effect can
  // come only from the cache.
  engine::FileReader::shared().setSearchPaths({});
  EXPECT_EQ(manager->GetSystemConfig(info->res), parsed);
  EXPECT_NE(Add("Burst"), nullptr);
  EXPECT_EQ(manager->GetSystemConfig("fx/no-such-system.xml"), nullptr);
  engine::FileReader::shared().setSearchPaths(paths);
  EXPECT_EQ(manager->GetSystemConfig("fx/no-such-system.xml"), nullptr) << "a miss is kept too";
}

TEST_F(ParticleRealTest, WithDeleteSelfReportsTheEndOnceAndLeavesItsParent) {
  engine::RefPtr<ParticleBase> effect = Add("Burst");
  ASSERT_NE(effect, nullptr);
  const engine::ParticleSystem* system = SystemOf(*effect);
  ASSERT_NE(system, nullptr);
  Reports reports;
  reports.Watch(*effect);
  step(6);
  EXPECT_GT(system->particleCount(), 0u);
  EXPECT_TRUE(reports.types.empty());
  step(60);  // spent after about 0.3 s
  // 60 steps are a full second, long past the end, so a report repeated on later frames would show
  // up here.
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  // The test's own reference keeps the effect alive after it has left the scene.
  EXPECT_EQ(effect->parent(), nullptr);
}

TEST_F(ParticleRealTest, WithLoopStartsAgainAfterEachPass) {
  engine::RefPtr<ParticleBase> effect = Add("BurstLoop");
  ASSERT_NE(effect, nullptr);
  const engine::ParticleSystem* system = SystemOf(*effect);
  ASSERT_NE(system, nullptr);
  Reports reports;
  reports.Watch(*effect);
  step(120);
  ASSERT_GE(reports.types.size(), 2u);
  for (Type type : reports.types) EXPECT_EQ(type, Type::LoopComplete);
  EXPECT_EQ(effect->parent(), scene_.get());
  // The check may fall near the end of a pass, when the system no longer emits but still has live
  // particles, so either sign counts as running.
  EXPECT_TRUE(system->isSystemActive() || system->particleCount() > 0);
}

TEST_F(ParticleRealTest, WithoutFlagsReportsTheEndOnceAndStaysUntilRestarted) {
  engine::RefPtr<ParticleBase> effect = Add("BurstKeep");
  ASSERT_NE(effect, nullptr);
  const engine::ParticleSystem* system = SystemOf(*effect);
  ASSERT_NE(system, nullptr);
  Reports reports;
  reports.Watch(*effect);
  step(60);
  EXPECT_EQ(reports.types, std::vector<Type>{Type::Complete});
  step(60);
  EXPECT_EQ(reports.types.size(), 1u);
  EXPECT_EQ(effect->parent(), scene_.get());

  effect->Restart();
  EXPECT_TRUE(system->isSystemActive());
  step(60);
  EXPECT_EQ(reports.types, (std::vector<Type>{Type::Complete, Type::Complete}));
}

TEST_F(ParticleRealTest, HandsItsAnchorPointToTheSystem) {
  engine::RefPtr<ParticleBase> effect = Add("BurstKeep");
  ASSERT_NE(effect, nullptr);
  const engine::ParticleSystem* system = SystemOf(*effect);
  ASSERT_NE(system, nullptr);
  // The call goes through the base type, so the hand-over has to work for a caller that knows the
  // effect merely as a Node.
  static_cast<engine::Node*>(effect.get())->setAnchorPoint({1.0f, 0.5f});
  EXPECT_EQ(system->anchorPoint(), engine::Vec2(1, 0.5f));
}

}  // namespace
