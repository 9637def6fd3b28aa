// The coming enemies: the plan's counts and wave starts, and the HUD's panel and bar marks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/WavePlan.h"
#include "config/ConfigRecords.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/ProgressBar.h"
#include "game/ui/HudTest.h"

namespace {

using namespace hud_test;

sSpawnInfo::sSetInfo Set(float delay, float duration, float shortest, float longest,
                         std::vector<int> kinds, std::vector<int> lanes = {0}) {
  sSpawnInfo::sSetInfo set;
  set.delay = delay;
  set.duration = duration;
  set.time = {shortest, longest};
  set.enemyID = std::move(kinds);
  set.posIndex = std::move(lanes);
  return set;
}

sSpawnInfo::sWaveInfo Wave(float duration, std::vector<sSpawnInfo::sSetInfo> sets) {
  sSpawnInfo::sWaveInfo wave;
  wave.duration = duration;
  wave.sets = std::move(sets);
  return wave;
}

TEST(WavePlan, CountsEachKindAtTheMeanGapWithKindsSharedEvenly) {
  const struct {
    const char* name;
    std::vector<sSpawnInfo::sWaveInfo> waves;
    std::map<int, int> counts;
  } cases[] = {
      // One at 2 s, then every 5 s while the 20 s wave runs: 2, 7, 12, 17.
      {"a fixed gap", {Wave(20, {Set(2, 0, 5, 5, {1})})}, {{1, 4}}},
      {"a drawn gap counts at its middle", {Wave(20, {Set(0, 0, 2, 8, {1})})}, {{1, 4}}},
      {"the set's own end", {Wave(60, {Set(0, 10, 5, 5, {3})})}, {{3, 2}}},
      {"kinds share a set's enemies",
       {Wave(20, {Set(0, 0, 2, 2, {1, 2, 2, 2})})},
       {{1, 3}, {2, 8}}},
      {"waves and sets add up",
       {Wave(10, {Set(0, 0, 5, 5, {1}), Set(0, 0, 10, 10, {2})}), Wave(10, {Set(0, 0, 5, 5, {1})})},
       {{1, 4}, {2, 1}}},
      {"sets that spawn nothing",
       {Wave(10, {Set(12, 0, 1, 1, {1}), Set(0, 0, 1, 1, {}), Set(0, 0, 1, 1, {2}, {})})},
       {}},
  };
  for (const auto& c : cases) {
    sSpawnInfo plan;
    plan.waves = c.waves;
    EXPECT_EQ(WavePlan::CountEnemies(plan), c.counts) << c.name;
  }
}

TEST(WavePlan, WavesStartAtTheShareOfTheDurationsBefore) {
  sSpawnInfo plan;
  plan.waves = {Wave(30, {}), Wave(10, {}), Wave(60, {})};
  EXPECT_EQ(WavePlan::WaveStarts(plan), (std::vector<float>{0.0f, 0.3f, 0.4f}));
  plan.waves = {Wave(0, {}), Wave(0, {})};
  EXPECT_EQ(WavePlan::WaveStarts(plan), (std::vector<float>{0.0f, 0.0f}));
}

class WavePreviewTest : public HudTest {};

TEST_F(WavePreviewTest, TheBattleOpensOnTheComingEnemiesUntilTheFirstTouchWhichGoesOn) {
  ASSERT_TRUE(Enter(kStage));
  // The fixture's plan: one wave of 30 s whose set spawns kind 1 from 2 s, every 3 to 5 s.
  EXPECT_TRUE(hud().IsWavePreviewShown());
  EXPECT_EQ(hud().GetWavePreview(), (std::map<int, int>{{1, 7}}));
  engine::Node& kinds = Widget("waveKinds");
  ASSERT_EQ(kinds.childCount(), 1u);
  EXPECT_EQ(TextOf("count"), "x7");

  // The one wave's mark stands at the bar's right end, where it starts filling.
  auto* bar = dynamic_cast<engine::ProgressBar*>(&Widget("spwanBar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(hud().GetWaveMarks().size(), 1u);
  EXPECT_FLOAT_EQ(hud().GetWaveMarks()[0]->position().x, bar->contentSize().width);

  TapCard(0);
  EXPECT_FALSE(hud().IsWavePreviewShown());
  EXPECT_EQ(hud().GetSelectedCard(), 0);
}

TEST_F(WavePreviewTest, ANewPlayersGuideHasTheFieldToItself) {
  ASSERT_TRUE(engine::SettingsStore::shared().setInt("guidStep", 0));
  ASSERT_TRUE(Enter(kStage));
  EXPECT_FALSE(hud().IsWavePreviewShown());
  // The bar still marks the waves.
  EXPECT_EQ(hud().GetWaveMarks().size(), 1u);
}

}  // namespace
