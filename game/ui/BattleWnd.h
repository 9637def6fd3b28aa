// ui: BattleWnd, the battle's HUD: the clock, lost units, money and wave bar; the unit cards,
// the twelve unit positions (moved into the battle world while shown), dismissal, the three
// items, the pause and speed buttons; the coming enemies before the battle starts; the lanes' spawn
// heights and the mine positions for the scene; and the first battle guide's operations.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "ui/WndBase.h"

class GameScene;
class Unit;
struct sUnitInfo;
struct sUnitUpgradeInfo;

class BattleWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 0;
  static constexpr int s_nLanes = 3;
  static constexpr int s_nColumns = 4;
  static constexpr size_t s_nPositions = 12;
  static_assert(s_nPositions == static_cast<size_t>(s_nLanes) * s_nColumns);
  static constexpr int s_nItems = 3;
  static constexpr int s_nMinePositions = 6;
  // How far "head" slides left along the wave bar over the whole plan.
  static constexpr float s_fHeadTravel = 200;

  // One card of the row: a clone of "unitTemplate" and the unit it buys. The widgets are the
  // card's children, owned by the list view.
  struct sUnitSingle {
    engine::Widget* item = nullptr;
    engine::Text* cost = nullptr;
    engine::ImageView* unitPic = nullptr;
    engine::ImageView* outline = nullptr;
    engine::ProgressBar* cooldown = nullptr;
    // Optional: the remaining seconds while the card cools down.
    engine::Text* coolTime = nullptr;
    const sUnitUpgradeInfo* upgradeInfo = nullptr;
    const sUnitInfo* unitInfo = nullptr;
    float cooldownLeft = 0.0f;  // seconds; 0 when ready
  };

  static engine::RefPtr<BattleWnd> create();
  // The HUD shown on the battle's UI layer; null when there is none. Non-owning.
  static BattleWnd* FindIn(const GameScene& battle);

  // Loads "UI/BattleWnd.csb", finds its widgets, hooks the buttons, makes "unitTemplate" the
  // card model, detaches "unitPosContainer" and listens to touches, "EVENT_NEXT_WAVE" and
  // "replaceUnit". A layout without some widget still gives a window; what is missing does
  // nothing.
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Resets the battle state, puts the unit positions into the battle's layer 0, tells the
  // scene the lanes' spawn heights and the mine positions, and builds the cards.
  void OnShow() override;
  // Stops the update and takes the unit positions out of the battle.
  void OnHide() override;
  // Wave bar, card cool-downs, clock, lost units, money, item counts and the speed.
  void update(float dt) override;
  // "guidOperation" with the operation 0-7 in a; every other message is ignored.
  void OnMsg(const std::string& name, int a, int b) override;

  // -1 clears the selection and hides every mark; otherwise the card's outline and the marks of
  // the free positions of open lanes show. An index past the cards selects nothing.
  void SelectUnit(int index);
  void SelectDisUnit(bool on);
  void UnSelectAll();
  // The living unit on the position, or null (a gone unit's stored id is cleared). Non-owning.
  Unit* GetUnit(int lane, int column);
  // Rebuilds the cards from the player's unit list; selection and cool-downs are lost.
  void UpdateUnitContent();
  void UpdateItemNum();
  // A unit put on the position free of charge and without a cool-down (the guide's, and the
  // desktop player's shortcut): created, placed on the position's mark, its id stored for the
  // position and added to the battle. Null when it cannot be made or there is no battle, or the
  // position is outside the grid. Non-owning.
  Unit* PlaceUnit(int unitID, int lane, int column);

  // The handlers of the buttons, as their touches end.
  void OnUnitClick(int index);
  void OnDisUnitClick();
  void OnUnitPosClick(int position);
  void OnItemClick(int item);
  void OnPauseClick();
  // Cycles the battle's speed x1, x2, x3.
  void OnSpeedClick();

  const std::vector<sUnitSingle>& GetCards() const { return m_cards; }
  int GetSelectedCard() const { return m_selectedCard; }
  bool IsDismissMode() const { return m_dismissMode; }
  float GetWaveShown() const { return m_waveShown; }
  // The thing id stored for the position; 0 for none.
  int GetUnitId(int lane, int column) const;
  // The position's button and its mark (the "img" child) while the positions stand in the
  // battle; null otherwise, or for a position outside the grid. Non-owning.
  engine::Button* GetPositionButton(int position) const;
  engine::Node* GetPositionMark(int position) const;
  // The counter that shows the battle's gold; null when the layout has none. Non-owning.
  const engine::Text* GetCoinText() const { return m_coinNum; }
  // The window's own buttons, pause, dismissal and the items' (0-2), and an item button's count;
  // null when the layout lacks one or for an item outside 0-2. Non-owning.
  engine::Button* GetPauseButton() const { return m_btnPause; }
  engine::Button* GetDismissButton() const { return m_btnUnitDis; }
  engine::Button* GetItemButton(int item) const;
  const engine::Text* GetItemCount(int item) const;

  // The panel over the field with the stage plan's enemy kinds and counts, shown with the
  // window once the guide is over; the first touch anywhere closes it and goes on to whatever
  // it touched.
  bool IsWavePreviewShown() const;
  // The counts the panel shows, by enemy id (WavePlan::CountEnemies of the stage's plan).
  const std::map<int, int>& GetWavePreview() const { return m_previewCounts; }
  // One mark on the wave bar at each wave's start, in wave order. Owned by the bar.
  const std::vector<engine::Node*>& GetWaveMarks() const { return m_waveMarks; }

 protected:
  BattleWnd() = default;
  ~BattleWnd() override;

 private:
  struct sPosition {
    engine::Button* button = nullptr;
    engine::Node* mark = nullptr;  // the "img" child
  };

  void FindWidgets();
  void FindPreviewWidgets();
  // Fills the preview panel from the stage's plan and shows it; the marks go on the wave bar.
  void ShowWavePreview();
  void HideWavePreview();
  void MarkWaveStarts();
  void HookButtons();
  void ListenToTouches();
  void PlacePositions();
  // While a new player is taught, the dismissal button waits for the second stage and the
  // items for the third.
  void HideUntaughtButtons();
  void OnNextWave(const void* data);
  void OnReplaceUnit(int entry);
  // Buys the selected card's unit onto the position; false when the money is short.
  void BuyUnit(int lane, int column);
  void UpdateCards(float dt);
  static void CoolDown(sUnitSingle& card, float dt);
  void UpdateCounters();
  // The speed button's title, when the battle's speed changed since it was last shown.
  void UpdateSpeed();
  // Whether the world point lies on a button of the window, a card or a unit position.
  bool IsOnButton(engine::Vec2 point) const;
  engine::Vec2 MarkWorldPoint(int lane, int column) const;
  // The index into m_positions of a lane and column inside the grid.
  static size_t PositionIndex(int lane, int column) {
    return static_cast<size_t>(lane) * s_nColumns + static_cast<size_t>(column);
  }
  static engine::Vec2 AnchorInWorld(const engine::Node& node);
  bool IsLaneOpen(int lane) const;

  engine::Button* m_btnPause = nullptr;
  engine::Button* m_btnSpeed = nullptr;
  engine::Button* m_btnUnitDis = nullptr;
  std::array<engine::Button*, s_nItems> m_btnItems{};
  std::array<engine::Text*, s_nItems> m_itemNums{};
  engine::Text* m_time = nullptr;
  engine::Text* m_ripNum = nullptr;
  engine::Text* m_coinNum = nullptr;
  engine::ProgressBar* m_spawnBar = nullptr;
  engine::Node* m_head = nullptr;
  float m_headStartX = 0.0f;
  engine::ListView* m_unitListView = nullptr;
  engine::RefPtr<engine::Widget> m_unitTemplate;
  engine::RefPtr<engine::Node> m_unitPosContainer;
  std::array<sPosition, s_nPositions> m_positions{};
  std::array<engine::Node*, s_nMinePositions> m_minePositions{};

  std::vector<sUnitSingle> m_cards;
  int m_selectedCard = -1;
  bool m_dismissMode = false;
  std::array<std::array<int, s_nColumns>, s_nLanes> m_unitIds{};
  std::array<int, s_nLanes> m_laneDisabled{};
  float m_waveShown = 0.0f;
  float m_waveTarget = 0.0f;
  float m_waveRate = 0.0f;
  int m_shownTime = -1;
  int m_shownLost = -1;
  int m_shownMoney = -1;
  int m_shownSpeed = -1;
  bool m_touchOnButton = false;
  engine::RefPtr<engine::TouchListener> m_touchListener;

  engine::Node* m_wavePreview = nullptr;
  engine::Node* m_waveKinds = nullptr;
  engine::RefPtr<engine::Widget> m_waveKindTemplate;
  engine::RefPtr<engine::TouchListener> m_previewListener;
  std::map<int, int> m_previewCounts;
  std::vector<engine::Node*> m_waveMarks;
};
