// The battle HUD in a headless battle, driven by touches in design coordinates.
#include "ui/BattleWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/SpawnManager.h"
#include "battle/Unit.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "game/ui/HudTest.h"
#include "save/SaveDataCenter.h"
#include "ui/PauseWnd.h"
#include "ui/UIManager.h"

namespace {

using namespace hud_test;

// Each test enters a stage, plays through the HUD's cards, positions and buttons, and checks the
// battle, the save data and the widgets together. A purchase takes two touches: TapCard() selects
// a card, then TapPosition() places its unit and pays. Some effects are checked straight after the
// touch, while counters, the clock and the cooling display are read after step() has run frames. A
// card cools for 2 seconds after a purchase, so tests that buy from the same card twice step past
// that time first.
class BattleWndTest : public HudTest {
 protected:
  bool HasNotice(const std::string& text) {
    const std::vector<std::string> notices = Notices();
    return std::find(notices.begin(), notices.end(), text) != notices.end();
  }
  static void NextWave(int wave, float progress, float duration) {
    SpawnManager::sNextWaveInfo info;
    info.wave = wave;
    info.progress = progress;
    info.duration = duration;
    // The event carries the address of a local, so a listener may use the pointer only during the
    // dispatch.
    engine::Core::instance().events().dispatchCustomEvent(SpawnManager::s_szNextWaveEvent, &info);
  }
  float BarPercent() {
    auto* bar = dynamic_cast<engine::ProgressBar*>(&Widget("spwanBar"));
    // -1 is no possible percentage, so a missing or different widget fails the comparison instead
    // of crashing.
    return bar != nullptr ? bar->percent() : -1.0f;
  }
};

TEST_F(BattleWndTest, BuyingCostsOnceAndStartsTheCardsCooldown) {
  ASSERT_TRUE(Enter(kStage));
  ASSERT_EQ(hud().GetCards().size(), 2u);  // 3000 is locked, 4000-8000 have no record
  // The later checks read the card's changed state through this reference, without fetching the
  // card again.
  const BattleWnd::sUnitSingle& card = hud().GetCards()[0];
  EXPECT_EQ(card.cost->string(), "50");
  EXPECT_EQ(card.unitPic->imageFile(), "UI/BattleWnd/unit/unit3.png");

  TapCard(0);
  EXPECT_EQ(hud().GetSelectedCard(), 0);
  EXPECT_TRUE(card.outline->isVisible());
  EXPECT_EQ(battle().GetMoney(), 120);  // selecting spends nothing
  for (int position = 0; position < 12; ++position) EXPECT_TRUE(MarkShown(position)) << position;

  const engine::Node* mark = WndBase::GetWidgetByName(&Widget("unitPos5"), "img");
  ASSERT_NE(mark, nullptr);
  // The point is taken before the purchase, which hides the mark; the unit must stand exactly on
  // it.
  const engine::Vec2 markPoint = Centre(*mark);
  TapPosition(5);
  // 120 less the card's price of 50.
  EXPECT_EQ(battle().GetMoney(), 70);
  Unit* unit = UnitOn(5);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetUnitID(), kGuard);
  EXPECT_EQ(unit->position(), markPoint);
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  EXPECT_FALSE(card.outline->isVisible());
  EXPECT_FALSE(MarkShown(5));
  // No frame has run since the purchase, so the full 2 seconds are still there.
  EXPECT_FLOAT_EQ(card.cooldownLeft, 2.0f);
  step();
  EXPECT_TRUE(card.cooldown->isVisible());
  EXPECT_NE(card.unitPic->color(), (engine::Color3B{255, 255, 255}));  // greyed while cooling
  ASSERT_NE(card.coolTime, nullptr);
  // One frame has gone, yet the remaining time still shows as a whole 2.
  EXPECT_EQ(card.coolTime->string(), "2");

  // Cooling, the card cannot be selected, almost to the end of its 2 seconds.
  TapCard(0);
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  EXPECT_TRUE(HasNotice("still cooling"));
  // With the single step() above this makes two frames short of 2 seconds, so the card must still
  // refuse. The step(3) that follows ends one frame past them, which leaves room for rounding in
  // the summed frame times.
  step(2 * kSecond - 3);
  TapCard(0);
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  EXPECT_TRUE(card.cooldown->isVisible());
  step(3);
  EXPECT_FALSE(card.cooldown->isVisible());
  EXPECT_EQ(card.unitPic->color(), (engine::Color3B{255, 255, 255}));
  TapCard(0);
  EXPECT_EQ(hud().GetSelectedCard(), 0);
  EXPECT_EQ(battle().GetMoney(), 70);

  // 100 is more than is left: the price shows red, a notice says why, the selection stays.
  const BattleWnd::sUnitSingle& dear = hud().GetCards()[1];
  EXPECT_EQ(dear.cost->textColor(), (engine::Color4B{230, 64, 52, 255}));
  EXPECT_FALSE(card.cost->textColor() == dear.cost->textColor());
  TapCard(1);
  EXPECT_TRUE(HasNotice("money short"));
  EXPECT_EQ(hud().GetSelectedCard(), 0);
  EXPECT_EQ(battle().GetMoney(), 70);
}

// What the built-in player touches without searching by name: the positions' buttons and marks
// found on the field while the HUD is shown (none once it is hidden), and the HUD's own buttons
// and counters.
TEST_F(BattleWndTest, TheWidgetsGivenOutAreTheOnesFoundByName) {
  ASSERT_TRUE(Enter(kStage));
  for (int position = 0; position < 12; ++position) {
    SCOPED_TRACE(position);
    engine::Node* onField =
        WndBase::GetWidgetByName(battle().GetLayer(0), "unitPos" + std::to_string(position));
    ASSERT_NE(onField, nullptr);
    EXPECT_EQ(hud().GetPositionButton(position), onField);
    EXPECT_EQ(hud().GetPositionMark(position), WndBase::GetWidgetByName(onField, "img"));
  }
  // Positions run from 0 to 11; the indexes just outside give null.
  EXPECT_EQ(hud().GetPositionButton(-1), nullptr);
  EXPECT_EQ(hud().GetPositionButton(12), nullptr);
  EXPECT_EQ(hud().GetCoinText(), &Widget("coinNum"));
  EXPECT_EQ(hud().GetPauseButton(), &Widget("btnPause"));
  EXPECT_EQ(hud().GetDismissButton(), &Widget("btnUnitDis"));
  for (int item = 0; item < 3; ++item) {
    // The widget names count from 1 and the HUD's indexes from 0, so item 0 is "btnItem1".
    engine::Node& button = Widget("btnItem" + std::to_string(item + 1));
    EXPECT_EQ(hud().GetItemButton(item), &button);
    EXPECT_EQ(hud().GetItemCount(item), WndBase::GetWidgetByName(&button, "num"));
  }
  EXPECT_EQ(hud().GetItemButton(3), nullptr);
  hud().OnHide();
  EXPECT_EQ(hud().GetPositionButton(0), nullptr);
  EXPECT_EQ(hud().GetPositionMark(0), nullptr);
}

TEST_F(BattleWndTest, ADeadUnitFreesItsPosition) {
  ASSERT_TRUE(Enter(kStage));
  TapCard(0);
  TapPosition(0);
  Unit* unit = UnitOn(0);
  ASSERT_NE(unit, nullptr);
  const int firstID = unit->GetID();
  // The loss is counted at once, before a frame runs; the "ripNum" text is read only after the
  // steps below.
  unit->BeHurt(nullptr, 1000);
  EXPECT_EQ(battle().GetLoseUnitNum(), 1);
  // This also lets the first purchase's cool-down run out, without which card 0 could not be
  // selected again.
  step(2 * kSecond + 1);
  EXPECT_EQ(TextOf("ripNum"), "1");

  TapCard(0);
  EXPECT_EQ(hud().GetUnitId(0, 0), 0);
  EXPECT_TRUE(MarkShown(0));
  TapPosition(0);
  ASSERT_NE(UnitOn(0), nullptr);
  EXPECT_NE(UnitOn(0)->GetID(), firstID);
  // Two units at 50 each from 120 leave 20.
  EXPECT_EQ(battle().GetMoney(), 20);
}

TEST_F(BattleWndTest, ATouchOnAnOccupiedPositionReloadsAndBuysNothing) {
  ASSERT_TRUE(Enter(kStageClosedLane));
  TapCard(1);
  TapPosition(1);
  Unit* unit = UnitOn(1);
  ASSERT_NE(unit, nullptr);
  step(13);  // past "start"
  // Spending both bullets leaves the unit empty, so the touch below has something to reload.
  unit->CostBullet(2);
  ASSERT_EQ(unit->GetBulletCount(), 0);

  TapCard(0);
  ASSERT_EQ(hud().GetSelectedCard(), 0);
  TapPosition(1);
  // Still 500 less the 100 for the unit already placed: the touch cleared card 0's selection
  // without charging for it or starting its cool-down.
  EXPECT_EQ(battle().GetMoney(), 400);
  EXPECT_EQ(UnitOn(1), unit);
  EXPECT_EQ(unit->GetState(), Creature::s_nStateReload);
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  EXPECT_FLOAT_EQ(hud().GetCards()[0].cooldownLeft, 0.0f);
}

TEST_F(BattleWndTest, DismissalLeavesOnAFreePositionAndRemovesAUnitWithoutRefund) {
  ASSERT_TRUE(Enter(kStageClosedLane));
  TapCard(0);
  TapPosition(2);
  Unit* unit = UnitOn(2);
  ASSERT_NE(unit, nullptr);
  // The id is kept because the unit is gone by the end of the test, when only a lookup by id can
  // show it.
  const int id = unit->GetID();
  auto* dismiss = dynamic_cast<engine::Button*>(&Widget("btnUnitDis"));
  ASSERT_NE(dismiss, nullptr);

  TapWidget("btnUnitDis");
  EXPECT_TRUE(hud().IsDismissMode());
  EXPECT_EQ(dismiss->normalImage(), "UI/BattleWnd/unitDisCancel.png");
  // A touch on a free position ends the dismissal mode and leaves the unit on position 2 alone.
  TapPosition(3);
  EXPECT_FALSE(hud().IsDismissMode());
  EXPECT_EQ(dismiss->normalImage(), "UI/BattleWnd/unitDis.png");
  EXPECT_EQ(UnitOn(2), unit);

  TapWidget("btnUnitDis");
  TapPosition(2);
  EXPECT_FALSE(hud().IsDismissMode());
  EXPECT_EQ(unit->GetState(), Creature::s_nStateDie);
  // The position is free at once, while the dying unit stays in the battle until the steps below
  // have run.
  EXPECT_EQ(hud().GetUnitId(0, 2), 0);
  // 500 less 50, with nothing paid back. Unlike a death by damage, a dismissal does not count as a
  // lost unit.
  EXPECT_EQ(battle().GetMoney(), 450);
  EXPECT_EQ(battle().GetLoseUnitNum(), 0);
  step(2 * kSecond);
  EXPECT_EQ(battle().GetThing(id), nullptr);
}

TEST_F(BattleWndTest, AClosedLaneTakesNoUnits) {
  ASSERT_TRUE(Enter(kStageClosedLane));
  TapCard(0);
  for (int position = 0; position < 12; ++position) {
    // Positions 8 to 11 belong to the closed lane and show no mark.
    EXPECT_EQ(MarkShown(position), position < 8) << position;
  }
  TapPosition(9);
  EXPECT_EQ(UnitOn(9), nullptr);
  EXPECT_EQ(battle().GetMoney(), 500);
  // The refused touch still ends the selection.
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  EXPECT_TRUE(battle().GetThingByType(Unit::s_nType).empty());
}

TEST_F(BattleWndTest, TouchesElsewhereClearTheSelectionAndDismissal) {
  ASSERT_TRUE(Enter(kStage));
  TapCard(0);
  ASSERT_EQ(hud().GetSelectedCard(), 0);
  Tap({420, 420});
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  EXPECT_FALSE(MarkShown(0));
  TapWidget("btnUnitDis");
  ASSERT_TRUE(hud().IsDismissMode());
  Tap({420, 420});
  EXPECT_FALSE(hud().IsDismissMode());
}

TEST_F(BattleWndTest, TheWaveBarFillsToEachWavesShareOverItsDuration) {
  ASSERT_TRUE(Enter(kStage));
  engine::Node& head = Widget("head");
  const float headStart = head.position().x;
  EXPECT_FLOAT_EQ(BarPercent(), 0.0f);

  NextWave(1, 0.75f, 30);
  step(15 * kSecond);
  // Half of the 30 seconds gives half of the wave's share: 75 / 2 = 37.5. The tolerance allows for
  // rounding in the summed frame times.
  EXPECT_NEAR(BarPercent(), 37.5f, 0.1f);
  step(15 * kSecond);
  EXPECT_NEAR(BarPercent(), 75.0f, 0.1f);
  step(5 * kSecond);
  // Past its duration the bar waits at the wave's share until the next wave is announced.
  EXPECT_FLOAT_EQ(BarPercent(), 75.0f);
  // The head moves left by 200 over the full bar, so 75 percent is 150.
  EXPECT_FLOAT_EQ(head.position().x, headStart - 150);

  NextWave(2, 1.0f, 10);
  step(5 * kSecond);
  // The second wave starts from the 75 already reached: half of the remaining 25 adds 12.5.
  EXPECT_NEAR(BarPercent(), 87.5f, 0.1f);
  step(5 * kSecond + 1);
  EXPECT_FLOAT_EQ(BarPercent(), 100.0f);
  EXPECT_FLOAT_EQ(head.position().x, headStart - 200);
}

TEST_F(BattleWndTest, TheClockShowsMinutesAndSecondsOfTwoDigits) {
  ASSERT_TRUE(Enter(kStage));
  step();
  EXPECT_EQ(TextOf("time"), "00:00");
  EXPECT_EQ(TextOf("coinNum"), "120");
  EXPECT_EQ(TextOf("ripNum"), "0");
  // A frame more than 125 seconds, so that the summed frame steps are surely past it.
  step(125 * kSecond + 1);
  EXPECT_EQ(battle().GetTime() >= 125.0f && battle().GetTime() < 126.0f, true)
      << battle().GetTime();
  // 125 seconds are 2 minutes and 5 seconds.
  EXPECT_EQ(TextOf("time"), "02:05");
  battle().AddMoney(-45);
  step();
  EXPECT_EQ(TextOf("coinNum"), "75");
}

TEST_F(BattleWndTest, UpgradingALineSwapsItsPlacedUnits) {
  ASSERT_TRUE(Enter(kStageClosedLane));
  TapCard(0);
  TapPosition(0);
  // Card 0 must finish cooling before it can buy the second unit of the same line.
  step(2 * kSecond + 1);
  TapCard(0);
  TapPosition(5);
  TapCard(1);
  TapPosition(6);
  ASSERT_NE(UnitOn(0), nullptr);
  ASSERT_NE(UnitOn(5), nullptr);
  ASSERT_NE(UnitOn(6), nullptr);
  // The old units are remembered by id and place, since the upgrade removes them from the battle.
  const int oldIDs[] = {UnitOn(0)->GetID(), UnitOn(5)->GetID()};
  const engine::Vec2 places[] = {UnitOn(0)->position(), UnitOn(5)->position()};
  Unit* marksman = UnitOn(6);

  ASSERT_TRUE(SaveDataCenter::GetInstance()->ReplaceUnit(1000, 1001));
  for (const int position : {0, 5}) {
    Unit* swapped = UnitOn(position);
    ASSERT_NE(swapped, nullptr) << position;
    EXPECT_EQ(swapped->GetUnitID(), kGuardNextLevel) << position;
  }
  EXPECT_EQ(UnitOn(0)->position(), places[0]);
  EXPECT_EQ(UnitOn(5)->position(), places[1]);
  for (const int id : oldIDs) EXPECT_EQ(battle().GetThing(id), nullptr);
  EXPECT_EQ(UnitOn(6), marksman);
  // Still three units: the two guards were exchanged, not added to.
  EXPECT_EQ(battle().GetThingByType(Unit::s_nType).size(), 3u);
  ASSERT_EQ(hud().GetCards().size(), 2u);
  EXPECT_EQ(hud().GetCards()[0].cost->string(), "60");
  // 500 less 50, 50 and 100; the swap itself costs nothing in the battle, though the card's price
  // is now 60.
  EXPECT_EQ(battle().GetMoney(), 300);
}

TEST_F(BattleWndTest, ItemButtonsUseTheItemsAndThePauseButtonPauses) {
  ASSERT_TRUE(Enter(kStage));
  engine::Node* num = WndBase::GetWidgetByName(&Widget("btnItem2"), "num");
  auto* count = dynamic_cast<engine::Text*>(num);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->string(), "3");
  TapCard(0);
  TapWidget("btnItem2");
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(true)->itemNum[1], 2);
  EXPECT_EQ(count->string(), "2");
  // Using an item also drops the card selected just before.
  EXPECT_EQ(hud().GetSelectedCard(), -1);

  // With none left the button does nothing.
  sGlobalData* global = SaveDataCenter::GetInstance()->GetGlobalData(true);
  global->itemNum[2] = 0;
  ASSERT_TRUE(SaveDataCenter::GetInstance()->SaveGlobalData(global));
  TapWidget("btnItem3");
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(true)->itemNum[2], 0);

  TapWidget("btnPause");
  EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(PauseWnd::s_nWndType));
}

TEST_F(BattleWndTest, TheGuidesOperationsActOnTheirCardsAndPositions) {
  ASSERT_TRUE(Enter(kStageClosedLane));
  const auto operation = [](int op) {
    UIManager::GetInstance()->OnMsgByType(BattleWnd::s_nWndType, "guidOperation", op, 0);
  };
  operation(0);
  EXPECT_EQ(hud().GetSelectedCard(), 0);
  operation(1);
  ASSERT_NE(UnitOn(6), nullptr);
  EXPECT_EQ(UnitOn(6)->GetUnitID(), kGuard);
  operation(2);
  EXPECT_EQ(hud().GetSelectedCard(), 1);
  operation(3);
  ASSERT_NE(UnitOn(7), nullptr);
  EXPECT_EQ(UnitOn(7)->GetUnitID(), kMarksman);
  // 500 less 50 for the first card and 100 for the second.
  EXPECT_EQ(battle().GetMoney(), 350);

  // Free of charge and without cool-down.
  const float cooling = hud().GetCards()[1].cooldownLeft;
  operation(4);
  ASSERT_NE(UnitOn(4), nullptr);
  EXPECT_EQ(UnitOn(4)->GetUnitID(), kMarksman);
  EXPECT_EQ(battle().GetMoney(), 350);
  EXPECT_FLOAT_EQ(hud().GetCards()[1].cooldownLeft, cooling);

  operation(5);
  EXPECT_TRUE(hud().IsDismissMode());
  // Taken before the dismissal, after which UnitOn(4) gives null.
  Unit* taught = UnitOn(4);
  operation(6);
  EXPECT_EQ(taught->GetState(), Creature::s_nStateDie);
  EXPECT_EQ(UnitOn(4), nullptr);
  EXPECT_FALSE(hud().IsDismissMode());

  hud().OnMsg("somethingElse", 0, 0);
  EXPECT_EQ(hud().GetSelectedCard(), -1);
  // The dismissed unit is still counted, as no frame has run since to remove it.
  EXPECT_EQ(battle().GetThingByType(Unit::s_nType).size(), 3u);
}

}  // namespace
