// ui: ItemWnd, the three battle items (mine, freeze, rocket strike): their names, descriptions
// and counts, and raising each item's level with gold.
#pragma once

#include <array>

#include "engine/base/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "fx/ParticleBase.h"
#include "ui/WndBase.h"

class ItemWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 5;
  static constexpr int s_nItemCount = 3;
  // The tag of the upgrade's pulse on an item's picture; upgrades of the item wait for its end.
  static constexpr int s_nUpgradeActionTag = 0x55a3;

  // One item's widgets. Non-owning: the layout owns them; a missing one is null and left out.
  struct sItemWidgets {
    engine::Widget* picture = nullptr;
    engine::Text* num = nullptr;
    engine::Text* name = nullptr;
    engine::Text* desc = nullptr;
    engine::Button* upgradeButton = nullptr;
    ParticleBase* upgradeFlag = nullptr;
  };

  static engine::RefPtr<ItemWnd> create();

  // Loads "UI/ItemWnd.csb", finds the three items' widgets, hooks the buttons, puts a flag on
  // each upgrade button and listens for "EVENT_GLOBALDATA_CHANGE" (heeded only while running).
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // The flags restarted and updated, every item's content refreshed.
  void OnShow() override;

  // One item's texts (a '|' in the description breaks the line), count and upgrade button from
  // its current level; every item for -1. An item whose level has no record keeps what it shows.
  void UpdateContent(int item);
  // Each flag shown while the gold pays for its item's next level.
  void UpdateUpgradeFlag();

  void OnCloseClick();
  // Raises the item (0-2) one level for its cost in gold; nothing at the end of its chain,
  // when too dear, or while the previous upgrade still shows.
  void OnUpgradeClick(int item);
  void OnGlobalDataChangeEvent();

  const std::array<sItemWidgets, s_nItemCount>& GetItems() const { return m_items; }

 protected:
  ItemWnd() = default;

 private:
  std::array<sItemWidgets, s_nItemCount> m_items{};
};
