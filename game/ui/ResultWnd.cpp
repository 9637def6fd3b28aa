/*
 * Freezes the battle, reads its outcome and presents it. OnShow resets what the last showing left,
 * fills in time and losses, then branches to ShowWin or ShowLoss, which set the title, m_prize and
 * the video button. m_prize is the base for the video bonus, and m_bonusGranted lets that bonus
 * through once until the next OnShow. Leaving goes through a scene change to the menu, and OnHide
 * resumes the battle if the window is hidden instead.
 */
#include "ui/ResultWnd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/Utils.h"
#include "bridge/ADManager.h"
#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Core.h"
#include "fx/SoundManager.h"
#include "save/SaveDataCenter.h"
#include "ui/UIManager.h"

namespace {

constexpr float kStarStep = 0.3f;
constexpr float kStarStartScale = 2.0f;
constexpr float kAdPulse = 0.3f;
constexpr float kAdPulseScale = 1.2f;
constexpr float kMoneyGrow = 0.2f;
constexpr float kMoneyShrink = 0.4f;

// Gold that damaged or huge values cannot push past the range of the stored field.
int SaturatedGold(int64_t gold) {
  return static_cast<int>(std::clamp<int64_t>(gold, INT_MIN, INT_MAX));
}

}  // namespace

engine::RefPtr<ResultWnd> ResultWnd::create() {
  return engine::initOrNull(new ResultWnd);
}

bool ResultWnd::init() {
  if (!WndBase::init("UI/ResultWnd.csb", s_nGreyAlpha)) return false;
  // The widget name is spelled this way in the lookup and has to match the layout's.
  HookClick(GetWidgetByName(m_root.get(), "btnConfrim"), [this] { OnConfrimClick(); });
  m_adButton = FindWidget<engine::Button>(m_root.get(), "btnAd");
  HookClick(m_adButton, [this] { OnAdClick(); });
  m_title = FindWidget<engine::ImageView>(m_root.get(), "resultTitle");
  for (size_t i = 0; i < m_stars.size(); ++i) {
    m_stars[i] = FindWidget<engine::ImageView>(m_root.get(), "star" + std::to_string(i + 1));
  }
  m_loseNum = FindWidget<engine::Text>(m_root.get(), "loseNum");
  m_time = FindWidget<engine::Text>(m_root.get(), "time");
  m_money = FindWidget<engine::Text>(m_root.get(), "money");
  return true;
}

void ResultWnd::OnShow() {
  WndBase::OnShow();
  PauseBattleScene();
  const GameScene* battle = GameScene::GetInstance();
  // The layout stays as it is when there is no battle to read from.
  if (battle == nullptr) return;
  m_bonusGranted = false;
  // Stars of an earlier showing may be visible or still have their sequence running; both are
  // undone before ShowWin starts new ones.
  for (engine::ImageView* star : m_stars) {
    if (star == nullptr) continue;
    star->stopAllActions();
    star->setVisible(false);
  }
  if (m_time != nullptr) {
    int minutes = 0;
    int seconds = 0;
    // Whole seconds, within what the millisecond count can hold.
    const float whole = std::clamp(battle->GetTime(), 0.0f, static_cast<float>(INT_MAX / 1000));
    // The fraction is dropped first: 83.7 seconds become 83, then 83000 milliseconds, shown as
    // "01:23".
    ConvertMSToMinSec(static_cast<int>(whole) * 1000, minutes, seconds);
    // The longest time the clamp allows, 2147483 seconds, prints as "35791:23" and fits.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    m_time->setString(text);
  }
  if (m_loseNum != nullptr) m_loseNum->setString(std::to_string(battle->GetLoseUnitNum()));
  if (m_money != nullptr) m_money->stopAllActions();
  if (battle->GetGameState() == GameScene::s_nStateWin) {
    ShowWin(SaveDataCenter::GetInstance()->GetSelStageIndex());
  } else {
    ShowLoss();
  }
}

void ResultWnd::ShowWin(int stage) {
  if (m_title != nullptr) m_title->loadTexture(s_szWinTitle);
  // Keeps the loop within the three entries of m_stars, whatever the save holds.
  const int stars = std::clamp(SaveDataCenter::GetInstance()->GetStageStar(stage), 0, 3);
  for (int i = 0; i < stars; ++i) {
    engine::ImageView* star = m_stars[static_cast<size_t>(i)];
    if (star == nullptr) continue;
    // The star is enlarged while still hidden, so it appears at double size and shrinks into
    // place.
    star->setScale(kStarStartScale);
    // Each star waits for the one before it to land: they appear at 0, 0.3 and 0.6 seconds and
    // land with a sound 0.3 seconds later, the third at 0.9.
    star->runAction(engine::Sequence::create(
        engine::Delay::create(static_cast<float>(i) * kStarStep),
        engine::CallBack::create([star] { star->setVisible(true); }),
        engine::ScaleTo::create(kStarStep, 1.0f),
        engine::CallBack::create([] { SoundManager::GetInstance()->PlayEffect(s_nStarSound); })));
  }
  const sStageInfo* info = DataCenter::GetInstance()->GetStageInfo(stage);
  // A stage without a table entry, or a win stored with no stars, yields no prize.
  m_prize = info != nullptr && stars > 0 ? GameScene::GetPrize(*info, stars) : 0;
  ShowMoney(m_prize);
  if (m_adButton == nullptr) return;
  m_adButton->setVisible(true);
  Pulse(m_adButton, kAdPulseScale, kAdPulse, true, s_nAdPulseTag);
}

void ResultWnd::ShowLoss() {
  if (m_title != nullptr) m_title->loadTexture(s_szLoseTitle);
  // Cleared because the window can be shown again after a win, and the old prize would still be
  // reported by GetPrize.
  m_prize = 0;
  if (m_money != nullptr) m_money->setString("0");
  if (m_adButton != nullptr) m_adButton->setVisible(false);
}

void ResultWnd::ShowMoney(int money) {
  if (m_money != nullptr) m_money->setString(std::to_string(money));
}

void ResultWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
}

void ResultWnd::OnConfrimClick() {
  if (const engine::RefPtr<MainScene> menu = MainScene::create()) {
    engine::Core::instance().replaceScene(menu);
  }
}

void ResultWnd::OnAdClick() {
  ADManager* ads = ADManager::GetInstance();
  if (!ads->GetCanPlayVideoAd()) {
    UIManager::GetInstance()->FloatMessage("Tips_NoAd");
    return;
  }
  // The callback holds a reference to the window, so the window outlives a scene change that
  // happens while the video plays.
  ads->PlayVideoAd([self = engine::RefPtr<ResultWnd>(*this)](bool watched) {
    self->OnPlayVideoResult(watched);
  });
}

void ResultWnd::OnPlayVideoResult(bool watched) {
  // Tested before anything is written, so a repeated report of the same video pays nothing more.
  if (!watched || m_bonusGranted) return;
  SaveDataCenter* save = SaveDataCenter::GetInstance();
  sGlobalData* block = save->GetGlobalData(false);
  if (block == nullptr) return;
  // Both terms are widened before the arithmetic, so neither the product nor the sum overflows. A
  // prize of 100 adds 300 to the gold.
  block->money = SaturatedGold(int64_t{block->money} + int64_t{m_prize} * s_nVideoBonus);
  // A refused write leaves the gold as stored and the offer open.
  if (!save->SaveGlobalData(block)) return;
  // Set after the save has succeeded; set earlier, a refused write would use up the bonus.
  m_bonusGranted = true;
  // The shown figure is the prize and its bonus together: 100 becomes 400.
  m_prize = SaturatedGold(int64_t{m_prize} * (s_nVideoBonus + 1));
  ShowMoney(m_prize);
  if (m_money != nullptr) {
    m_money->runAction(engine::Sequence::create(engine::ScaleTo::create(kMoneyGrow, 1.5f),
                                                engine::ScaleTo::create(kMoneyShrink, 1.0f)));
  }
  if (m_adButton != nullptr) m_adButton->setVisible(false);
}
