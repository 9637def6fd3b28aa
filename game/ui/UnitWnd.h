// ui: UnitWnd, the unit roster: one row per roster entry with the line's preview and texts,
// upgrading a line with gold, evolving it, and a flag on every row the gold can upgrade.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "fx/ParticleBase.h"
#include "ui/WndBase.h"

struct sUnitUpgradeInfo;

class UnitWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 4;
  static constexpr float s_fPreviewScale = 0.7f;
  // The tag of the upgrade's pulse on a row's preview; upgrades of the row wait for its end.
  static constexpr int s_nUpgradeActionTag = 0x55a1;

  // One row, in roster order. Non-owning: the list view owns the row and its children. A row
  // whose clone lacks a child has null there and leaves that part out.
  struct sSingleInfo {
    engine::Widget* item = nullptr;
    engine::Node* previewHolder = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* descText = nullptr;
    engine::Text* desc1Text = nullptr;
    engine::Button* evolutionButton = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::ImageView* lockImage = nullptr;
    ParticleBase* upgradeFlag = nullptr;
  };

  static engine::RefPtr<UnitWnd> create();

  // Loads "UI/UnitWnd.csb", builds one row per roster entry from the hidden "template" and
  // listens for "EVENT_GLOBALDATA_CHANGE" and "replaceUnit" (both heeded only while running).
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Every row refreshed, the flags restarted and updated, the list brought to the first row
  // the gold can upgrade.
  void OnShow() override;

  // One row's texts, buttons, lock and preview from its roster entry; every row for -1. A row
  // whose entry has no upgrade record is left as it is.
  void UpdateContent(int row);
  // Each row's flag shown while the gold pays for its upgrade; with `scroll`, the list is
  // brought to the first such row.
  void UpdateUpgradeFlag(bool scroll);

  void OnCloseClick();
  // The row itself: the click sound and nothing else.
  void OnUnlockClick(int row);
  // Upgrades the row's line to its next level for its cost in gold; nothing when it is locked,
  // at the end of its chain, too dear, or still showing the previous upgrade.
  void OnUpgradeClick(int row);
  // Evolves the row's line at once, without gold; nothing for a locked line or one without a
  // usable evolution.
  void OnEvolutionClick(int row);
  void OnGlobalDataChangeEvent();
  void OnReplaceUnitEvent(int position);

  const std::vector<sSingleInfo>& GetRows() const { return m_rows; }
  // Non-owning; null when the layout has none.
  engine::ListView* GetListView() const { return m_listView; }

 protected:
  UnitWnd() = default;

 private:
  void BuildRow(int row, engine::Vec2 previewPoint);
  // The upgrade record of the row's roster entry; null for a row outside the roster or an entry
  // without a record.
  const sUnitUpgradeInfo* RowRecord(int row) const;

  engine::ListView* m_listView = nullptr;
  std::vector<sSingleInfo> m_rows;
};
