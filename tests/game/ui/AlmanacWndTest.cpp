/*
 * Drives the almanac window by touches from the main window and checks which cards are open and
 * what the selected one tells. Cards are found by their index in GetEntries(), where the eight
 * unit lines come before the enemy kinds, so index 8 is the first enemy. Kinds become open through
 * MetKinds, either by a real battle or by marking one directly. The window is opened anew after
 * each such change, and its entries are read from that new window.
 */
#include "ui/AlmanacWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainScene.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/MenuTest.h"
#include "save/MetKinds.h"
#include "ui/MainWnd.h"

namespace {

class AlmanacWndTest : public menutest::MenuTest {
 protected:
  // A finger on the card, the row first scrolled to bring it into view.
  void TapCard(AlmanacWnd& almanac, size_t index) {
    auto* row = dynamic_cast<engine::ScrollView*>(WndBase::GetWidgetByName(&almanac, "kindList"));
    ASSERT_NE(row, nullptr);
    // Maps the first card to 0 and the last to 1: with 17 cards, index 8 gives 8 / 16, a jump to
    // 50 percent. It needs at least two entries, as one would divide by zero.
    const float share =
        static_cast<float>(index) / static_cast<float>(almanac.GetEntries().size() - 1);
    row->jumpToPercentHorizontal(share * 100);
    Tap(almanac.GetEntries().at(index).card);
  }
  AlmanacWnd* OpenAlmanac() {
    Tap(WndBase::GetWidgetByName(Shown<MainWnd>(), "btnAlmanac"));
    return Shown<AlmanacWnd>();
  }
  // Which cards are open, units first, as "u" or "e" and the id.
  static std::vector<std::string> OpenCards(const AlmanacWnd& almanac) {
    std::vector<std::string> open;
    for (const AlmanacWnd::sEntry& entry : almanac.GetEntries()) {
      if (entry.open) open.push_back((entry.unit ? "u" : "e") + std::to_string(entry.id));
    }
    return open;
  }
  static size_t Count(const AlmanacWnd& almanac, bool unit) {
    size_t count = 0;
    // The comparison adds 1 for an entry of the wanted sort and 0 for another.
    for (const AlmanacWnd::sEntry& entry : almanac.GetEntries()) count += entry.unit == unit;
    return count;
  }
};

TEST_F(AlmanacWndTest, OnlyTheKindsMetAreOpenAndAKindMetInABattleStaysOpen) {
  StartGame();
  AlmanacWnd* almanac = OpenAlmanac();
  ASSERT_NE(almanac, nullptr);
  // A new player: the unlocked lines, no enemy yet; every line and kind has its card.
  EXPECT_EQ(Count(*almanac, true), 8u);
  EXPECT_EQ(Count(*almanac, false), 9u);
  EXPECT_EQ(OpenCards(*almanac), (std::vector<std::string>{"u1000", "u2000"}));
  TapCard(*almanac, 8);
  EXPECT_EQ(almanac->GetSelected(), 8);
  EXPECT_EQ(TextOf(almanac, "name"), "???");
  EXPECT_EQ(TextOf(almanac, "stat1"), "");

  // The first stage's plan brings kind 1 onto the field.
  GameScene* battle = EnterBattle(0);
  ASSERT_NE(battle, nullptr);
  // Plays frame by frame for at most 3600 frames and stops as soon as an enemy of kind 1 is on the
  // field, so a plan that never brings one fails the next check instead of hanging.
  for (int frame = 0; frame < 60 * 60 && battle->GetThingByType(1).empty(); ++frame) Play(1);
  ASSERT_FALSE(battle->GetThingByType(1).empty());
  EXPECT_TRUE(MetKinds::IsEnemyMet(1));
  // Leaves the battle for a new main scene, so the open card below comes from the remembered
  // meeting and not from an enemy still on the field.
  engine::Core::instance().replaceScene(MainScene::create());
  Step(2);

  almanac = OpenAlmanac();
  ASSERT_NE(almanac, nullptr);
  EXPECT_EQ(OpenCards(*almanac), (std::vector<std::string>{"u1000", "u2000", "e1"}));
  TapCard(*almanac, 8);
  EXPECT_EQ(TextOf(almanac, "name"), "Grunt");
  EXPECT_EQ(TextOf(almanac, "stat1"), "Life 100   Damage 10");
  EXPECT_EQ(TextOf(almanac, "stat2"), "Reach 25   Speed 24");
  TapCard(*almanac, 0);
  EXPECT_EQ(TextOf(almanac, "name"), "Rifleman");
  EXPECT_NE(TextOf(almanac, "stat3").find("Cost "), std::string::npos);
}

TEST_F(AlmanacWndTest, MissingRecordsLeaveTheirCardsOut) {
  const std::string assets = CopyAssets();
  // Overwrites the enemy records in the test's own copy of the assets, leaving kind 2 alone with a
  // record and so with a card.
  folder_.write("assets/Config/EnemyConfig.xml",
                R"(<Enemies><Enemy id="2" type="2" moveSpeed="45" life="70"/></Enemies>)");
  Launch(assets, 3);
  ASSERT_NE(Running<MainScene>(), nullptr);
  UIManager::GetInstance()->HideWndByType(AdWnd::s_nWndType);
  MetKinds::MarkEnemy(2);
  AlmanacWnd* almanac = OpenAlmanac();
  ASSERT_NE(almanac, nullptr);
  EXPECT_EQ(Count(*almanac, false), 1u);
  // Units come first, so the last entry is the one enemy left.
  TapCard(*almanac, almanac->GetEntries().size() - 1);
  EXPECT_EQ(TextOf(almanac, "name"), "Runner");
  // The record above has no damage attribute, which reads as 0.
  EXPECT_EQ(TextOf(almanac, "stat1"), "Life 70   Damage 0");
}

}  // namespace
