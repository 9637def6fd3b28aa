/*
 * Checks the stage map: which stages are open, where it scrolls, and its star images, counters,
 * flags and buttons. The tests change the saved progress, the gold, the lives or the test's clock,
 * let the map catch up by showing it again or by running frames, and then read its widgets. Taps
 * go through the real touch handling, so the battle, the sound switches and the other windows are
 * reached in the way a player reaches them.
 */
#include "ui/MainWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/ScrollView.h"
#include "game/ui/MenuTest.h"
#include "ui/ItemWnd.h"
#include "ui/UnitWnd.h"

namespace {

class MainWndTest : public menutest::MenuTest {
 protected:
  static MainWnd* Map() { return Shown<MainWnd>(); }
  // Null when the widget is missing or is no scroll view.
  static engine::ScrollView* MapView() {
    return dynamic_cast<engine::ScrollView*>(WndBase::GetWidgetByName(Map(), "scrollView"));
  }
  // Shows the map again, as the next visit to the menu does.
  static void ShowAgain() { UIManager::GetInstance()->ShowWndByType(MainWnd::s_nWndType); }
};

TEST_F(MainWndTest, ANewPlayerSeesOnlyTheFirstStageOpenWithTheArrowOnIt) {
  StartGame();
  ASSERT_NE(Map(), nullptr);
  const auto& stages = Map()->GetStageBtns();
  ASSERT_EQ(stages.size(), 20u);
  for (size_t i = 0; i < stages.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(stages[i].btn, nullptr);
    EXPECT_EQ(stages[i].num->string(), std::to_string(i + 1));
    // Only index 0 is open, while the labels count from 1.
    EXPECT_EQ(stages[i].btn->isEnabled(), i == 0);
    EXPECT_FALSE(stages[i].star->isVisible());
  }
  ASSERT_NE(Map()->GetArrow(), nullptr);
  EXPECT_EQ(Map()->GetArrow()->parent(), stages[0].node);
  EXPECT_FLOAT_EQ(MapView()->percentHorizontal(), 0);
  EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Map(), "coin"), "num"), "0");
  EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Map(), "life"), "num"), "8");
}

TEST_F(MainWndTest, TheMapCentresOnTheHighestOpenStageAtMostTheLast) {
  StartGame();
  const struct {
    int opened;
    size_t arrowOn;
    float percent;
  } cases[] = {{9, 9, 0}, {50, 19, 100}};
  // With 9 opened the arrow stands on index 9; the percent of 0 in that row only means that the
  // map is not at its end. 50 lies beyond the 20 stages, so the arrow stays on the last, index 19,
  // and the map scrolls to 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    ASSERT_TRUE(SaveDataCenter::GetInstance()->SetMaxStageIndex(c.opened));
    ShowAgain();
    const auto& stages = Map()->GetStageBtns();
    EXPECT_EQ(Map()->GetArrow()->parent(), stages[c.arrowOn].node);
    EXPECT_TRUE(stages[c.arrowOn].btn->isEnabled());
    // The stage's anchor lies in the middle of the view, or the map stops at its end.
    const engine::Node* stage = stages[c.arrowOn].node;
    // The anchor is a share of the node's width, so it is multiplied by the width before the
    // conversion to world coordinates.
    const float x =
        stage->convertToWorldSpace({stage->anchorPoint().x * stage->contentSize().width, 0}).x;
    if (c.percent == 100) {
      EXPECT_FLOAT_EQ(MapView()->percentHorizontal(), 100);
    } else {
      EXPECT_NEAR(x, 360, 0.5f);
    }
  }
}

TEST_F(MainWndTest, AStageWonShowsItsStarsImage) {
  StartGame();
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  // The file number is the star count: 2 stars give stageStar0002.png and 3 give
  // stageStar0003.png. The third stage has no win and keeps its image hidden.
  ASSERT_TRUE(save->SetStageStar(0, 2));
  ASSERT_TRUE(save->SetStageStar(1, 3));
  ShowAgain();
  const auto& stages = Map()->GetStageBtns();
  EXPECT_TRUE(stages[0].star->isVisible());
  EXPECT_EQ(stages[0].star->imageFile(), "UI/MainWnd/stageStar0002.png");
  // The file name alone would not show that the image was loaded.
  EXPECT_NE(stages[0].star->texture(), nullptr);
  EXPECT_EQ(stages[1].star->imageFile(), "UI/MainWnd/stageStar0003.png");
  EXPECT_FALSE(stages[2].star->isVisible());
}

TEST_F(MainWndTest, WithoutLivesTheLifeCounterShowsTheTimeToTheNextOne) {
  StartGame();
  // Spends the 8 lives of a new player at kStart, the moment from which the wait for the next life
  // is counted.
  ASSERT_TRUE(EnergyManager::GetInstance()->UseEnergy(8));
  // A life takes 300 s to return: 300 - 55 = 245 s, shown as 4:05.
  now_ = menutest::kStart + 55;
  Step(1);
  EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Map(), "life"), "num"), "4:05");
  // The stage map refuses the battle while no life is left.
  Tap(Map()->GetStageBtns()[0].btn);
  Step(1);
  EXPECT_NE(Running<MainScene>(), nullptr);
  // Now the full 300 s have passed. The 61 frames run a little over a second, which gives the
  // counter time to change from the countdown back to a number.
  now_ = menutest::kStart + 300;
  Step(61);
  EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Map(), "life"), "num"), "1");
}

TEST_F(MainWndTest, TappingAnOpenStageSpendsALifeAndStartsItsBattle) {
  StartGame();
  const auto& stages = Map()->GetStageBtns();
  Tap(stages[1].btn);
  EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), 8) << "a locked stage is free";
  // The stages list belongs to the map window, so it is not touched after this tap, which replaces
  // the scene.
  Tap(stages[0].btn);
  Step(1);
  EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), 7);
  // The spent life has to be in the saved block too, not only in the manager's own count.
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(false)->energyUnitNum, 7);
  EXPECT_EQ(SaveDataCenter::GetInstance()->GetSelStageIndex(), 0);
  EXPECT_NE(Running<GameScene>(), nullptr);
}

TEST_F(MainWndTest, TheUpgradeFlagsFollowTheGold) {
  StartGame();
  // The cheapest unit upgrade of a new player costs 120 gold, the cheapest item 300.
  const struct {
    int gold;
    bool unit;
    bool item;
  } cases[] = {{0, false, false},
               {119, false, false},
               {120, true, false},
               {300, true, true},
               {-5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    // The gold goes straight into the save while the same map stays up, so a single frame must be
    // enough for the flags and the counter to follow.
    SetGold(c.gold);
    Step(1);
    EXPECT_EQ(Map()->GetUnitFlag()->isVisible(), c.unit);
    EXPECT_EQ(Map()->GetItemFlag()->isVisible(), c.item);
    // Damaged gold below 0 counts, and shows, as none.
    EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Map(), "coin"), "num"),
              std::to_string(std::max(0, c.gold)));
  }
}

TEST_F(MainWndTest, TheSoundButtonSwitchesMusicAndEffectsTogether) {
  StartGame();
  auto* button = dynamic_cast<engine::Button*>(WndBase::GetWidgetByName(Map(), "btnSound"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->normalImage(), MainWnd::s_szSoundOnImage);
  SoundManager* sound = SoundManager::GetInstance();
  // One tap switches both off and the next switches both on; the button's image has to follow each
  // time.
  Tap(button);
  EXPECT_FALSE(sound->IsMusicOpen());
  EXPECT_FALSE(sound->IsEffectOpen());
  EXPECT_EQ(button->normalImage(), MainWnd::s_szSoundOffImage);
  Tap(button);
  EXPECT_TRUE(sound->IsMusicOpen());
  EXPECT_TRUE(sound->IsEffectOpen());
  EXPECT_EQ(button->normalImage(), MainWnd::s_szSoundOnImage);
}

TEST_F(MainWndTest, TheRosterAndItemButtonsOpenTheirWindows) {
  StartGame();
  UIManager* ui = UIManager::GetInstance();
  Tap(WndBase::GetWidgetByName(Map(), "btnUnit"));
  EXPECT_TRUE(ui->IsWndVisible(UnitWnd::s_nWndType));
  // Puts the roster away first, because the next tap is aimed at a button of the map behind it.
  ui->HideWndByType(UnitWnd::s_nWndType);
  Tap(WndBase::GetWidgetByName(Map(), "btnItem"));
  EXPECT_TRUE(ui->IsWndVisible(ItemWnd::s_nWndType));
}

}  // namespace
