// ui: ResultWnd, the end of a battle: the win or lose title, the time, the fighters lost, the
// stage's best stars appearing one by one and their prize, the rewarded video that multiplies
// the prize, and the way back to the map. It holds the battle while shown.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "ui/WndBase.h"

class ResultWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 3;
  static constexpr int s_nStarSound = 301;
  static constexpr const char* s_szWinTitle = "UI/ResultWnd/winTitle.png";
  static constexpr const char* s_szLoseTitle = "UI/ResultWnd/loseTitle.png";
  // A watched video adds this many times the prize to the gold.
  static constexpr int s_nVideoBonus = 3;
  // The video button's pulse.
  static constexpr int s_nAdPulseTag = 0x55a4;

  static engine::RefPtr<ResultWnd> create();

  // Loads "UI/ResultWnd.csb" and hooks "btnConfrim" and "btnAd".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Pauses the battle scene, all but this window, and fills the window from the battle; shows
  // only the layout when there is no battle scene.
  void OnShow() override;
  // Resumes the battle scene.
  void OnHide() override;

  void OnConfrimClick();
  void OnAdClick();
  // The rewarded video's outcome: a watched one adds the bonus to the gold (once per showing),
  // quadruples the shown prize and hides the video button. A skipped one, or a bonus the store
  // refused, changes nothing.
  void OnPlayVideoResult(bool watched);

  // The gold shown in "money".
  int GetPrize() const { return m_prize; }

 protected:
  ResultWnd() = default;

 private:
  void ShowWin(int stage);
  void ShowLoss();
  void ShowMoney(int money);

  engine::Button* m_adButton = nullptr;
  engine::ImageView* m_title = nullptr;
  std::array<engine::ImageView*, 3> m_stars{};
  engine::Text* m_loseNum = nullptr;
  engine::Text* m_time = nullptr;
  engine::Text* m_money = nullptr;
  int m_prize = 0;
  bool m_bonusGranted = false;
};
