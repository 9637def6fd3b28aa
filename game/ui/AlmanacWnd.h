// ui: AlmanacWnd, the almanac the menu opens: a row of the player's unit lines and of the enemy
// kinds, each open once met (a line once unlocked, a kind once one has walked onto a battle
// field) and a dark silhouette before, and the page of the chosen one with its animated preview,
// its numbers from the configuration and its description.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/ListView.h"
#include "ui/WndBase.h"

class AlmanacWnd : public WndBase {
 public:
  static constexpr int s_nWndType = 8;
  // The enemy records shown, one per kind: ids 1 to this.
  static constexpr int s_nEnemyKinds = 9;
  static constexpr float s_fCardScale = 0.45f;
  static constexpr float s_fPageScale = 0.9f;

  // One card of the row: a unit line (its roster record) or an enemy kind (its record id).
  struct sEntry {
    bool unit = false;
    int id = 0;
    bool open = false;
    engine::Widget* card = nullptr;  // owned by the list view
  };

  static engine::RefPtr<AlmanacWnd> create();

  // Loads "UI/AlmanacWnd.csb", puts in the title and hooks the close button.
  bool init() override;
  int GetWndType() const override { return s_nWndType; }
  // Rebuilds the row from the roster and the enemy records that exist (missing ones are left
  // out) and shows the first card's page.
  void OnShow() override;

  // Shows the page of the card; nothing for an index outside the row.
  void SelectEntry(int index);
  void OnCloseClick();

  const std::vector<sEntry>& GetEntries() const { return m_entries; }
  int GetSelected() const { return m_selected; }

 protected:
  AlmanacWnd() = default;

 private:
  void BuildEntries();
  void AddCard(sEntry entry);
  void ShowUnitPage(const sEntry& entry);
  void ShowEnemyPage(const sEntry& entry);
  void ShowLockedPage(const sEntry& entry);
  void ShowPicture(engine::Node* holder, const sEntry& entry, float scale) const;

  engine::ListView* m_list = nullptr;
  std::vector<sEntry> m_entries;
  int m_selected = -1;
};
