/*
 * Fills three item panels from the records of their current levels and sells the next level for
 * gold. init caches the widgets of each item; OnShow clears what an earlier showing left behind
 * and refreshes everything. A purchase refreshes just its own item and starts a pulse that also
 * serves as a lock against the next purchase of that item. The flags all depend on the same gold,
 * so they are recomputed together, on showing and on the data change event.
 */
#include "ui/ItemWnd.h"

#include <algorithm>
#include <string>

#include "config/DataCenter.h"
#include "save/SaveDataCenter.h"
#include "ui/UIManager.h"
#include "ui/UpgradeRules.h"

namespace {

const engine::Vec2 kFlagPoint(73, 7);
constexpr float kFlagScale = 0.8f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.15f;

}  // namespace

engine::RefPtr<ItemWnd> ItemWnd::create() {
  return engine::initOrNull(new ItemWnd);
}

bool ItemWnd::init() {
  if (!WndBase::init("UI/ItemWnd.csb", s_nGreyAlpha)) return false;
  HookClick(GetWidgetByName(m_root.get(), "btnClose"), [this] { OnCloseClick(); });
  // Layout names count from 1 and the code from 0: item 0 has btnItem1, bg1 and btnUpgrade1. The
  // click handler captures item by value, because the loop variable is gone by the time it runs.
  for (int item = 0; item < s_nItemCount; ++item) {
    const std::string number = std::to_string(item + 1);
    sItemWidgets& widgets = m_items[static_cast<size_t>(item)];
    widgets.picture = FindWidget<engine::Widget>(m_root.get(), "btnItem" + number);
    widgets.num = FindWidget<engine::Text>(widgets.picture, "num");
    engine::Node* panel = GetWidgetByName(m_root.get(), "bg" + number);
    widgets.name = FindWidget<engine::Text>(panel, "name");
    widgets.desc = FindWidget<engine::Text>(panel, "desc");
    widgets.upgradeButton = FindWidget<engine::Button>(m_root.get(), "btnUpgrade" + number);
    HookClick(widgets.upgradeButton, [this, item] { OnUpgradeClick(item); });
    widgets.upgradeFlag = AttachUpgradeFlag(widgets.upgradeButton, kFlagPoint, kFlagScale);
  }
  // Changes arriving while the window is not running are dropped here; OnShow recomputes the
  // flags, which makes up for them.
  AddCustomEventListener("EVENT_GLOBALDATA_CHANGE", [this](void*) {
    if (isRunning()) OnGlobalDataChangeEvent();
  });
  return true;
}

void ItemWnd::OnShow() {
  WndBase::OnShow();
  for (const sItemWidgets& widgets : m_items) {
    if (widgets.upgradeFlag != nullptr) widgets.upgradeFlag->Restart();
    if (widgets.picture != nullptr) {
      // A pulse cut short by an earlier closing would otherwise hold the item's upgrades.
      widgets.picture->stopActionsByTag(s_nUpgradeActionTag);
      widgets.picture->setScale(1.0f);
    }
  }
  UpdateUpgradeFlag();
  UpdateContent(-1);
}

void ItemWnd::UpdateContent(int item) {
  if (item == -1) {
    for (int i = 0; i < s_nItemCount; ++i) UpdateContent(i);
    return;
  }
  const sItemUpgradeInfo* record = GetItemLevel(item);
  if (record == nullptr) return;
  const sItemWidgets& widgets = m_items[static_cast<size_t>(item)];
  if (widgets.name != nullptr) widgets.name->setString(record->name);
  if (widgets.desc != nullptr) {
    // A '|' breaks the line, as in the unit lines' texts.
    std::string desc = record->desc;
    // The replacement works on a copy, so the shared config record keeps its '|' for the next
    // refresh.
    std::replace(desc.begin(), desc.end(), '|', '\n');
    widgets.desc->setString(desc);
  }
  // A nextID of 0 or less marks the end of the chain, so the button is disabled there; a lack of
  // gold does not disable it.
  if (widgets.upgradeButton != nullptr) widgets.upgradeButton->setEnabled(record->nextID > 0);
  if (widgets.num != nullptr) {
    const sGlobalData* block = SaveDataCenter::GetInstance()->GetGlobalData(true);
    widgets.num->setString(std::to_string(block->itemNum[item]));
  }
}

void ItemWnd::UpdateUpgradeFlag() {
  const int gold = GetSpendableGold();
  for (int item = 0; item < s_nItemCount; ++item) {
    ParticleBase* flag = m_items[static_cast<size_t>(item)].upgradeFlag;
    if (flag != nullptr) flag->setVisible(CanUpgradeItem(GetItemLevel(item), gold));
  }
}

void ItemWnd::OnCloseClick() {
  UIManager::GetInstance()->HideWndByType(s_nWndType);
}

void ItemWnd::OnUpgradeClick(int item) {
  const sItemUpgradeInfo* record = GetItemLevel(item);
  // The record is dereferenced after this check, so CanUpgradeItem has to refuse a null one.
  if (!CanUpgradeItem(record, GetSpendableGold())) return;
  engine::Widget* picture = m_items[static_cast<size_t>(item)].picture;
  // An action under the pulse's tag means the last upgrade is still showing. An item without a
  // picture has no such wait.
  if (picture != nullptr && picture->actionByTag(s_nUpgradeActionTag) != nullptr) return;

  // The gold and the level in one save.
  if (!SaveDataCenter::GetInstance()->BuyItemUpgrade(item, record->nextID, record->cost)) return;
  UpdateContent(item);
  // The tag passed here is the one the check above and OnShow look for, so the three must stay the
  // same.
  Pulse(picture, kPulseScale, kPulseHalf, false, s_nUpgradeActionTag);
}

void ItemWnd::OnGlobalDataChangeEvent() {
  UpdateUpgradeFlag();
}
