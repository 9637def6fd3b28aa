/*
 * Each roster entry gets a row cloned from a hidden template, and the row's index is the link
 * between its widgets in m_rows and its entry in the saved roster. Clicks carry that index to
 * RowRecord, which looks up the current upgrade record each time, so nothing about a line's level
 * is stored here. Purchases and evolutions go through SaveDataCenter, and UpdateContent then
 * redraws the row from the roster. Events are ignored while the window is not running, and OnShow
 * makes up for them by refreshing everything.
 */
#include "ui/UnitWnd.h"

#include <cstdint>
#include <string>

#include "config/DataCenter.h"
#include "save/SaveDataCenter.h"
#include "ui/UIManager.h"
#include "ui/UnitPreview.h"
#include "ui/UpgradeRules.h"

namespace {

const engine::Vec2 kFlagPoint(140, 70);
constexpr float kFlagScale = 0.8f;
constexpr float kPulseScale = 1.2f;
// Seconds for one direction, so a whole pulse takes 0.3 s.
constexpr float kPulseHalf = 0.15f;

}  // namespace

engine::RefPtr<UnitWnd> UnitWnd::create() {
  return engine::initOrNull(new UnitWnd);
}

bool UnitWnd::init() {
  if (!WndBase::init("UI/UnitWnd.csb", s_nGreyAlpha)) return false;
  HookClick(GetWidgetByName(m_root.get(), "btnClose"), [this] { OnCloseClick(); });
  m_listView = FindWidget<engine::ListView>(m_root.get(), "listView");
  auto* model = FindWidget<engine::Widget>(m_root.get(), "template");
  if (m_listView != nullptr && model != nullptr) {
    m_listView->setScrollBarEnabled(false);
    // Hidden before it becomes the model, so the template itself does not show beside its clones;
    // BuildRow makes each clone visible.
    model->setVisible(false);
    m_listView->setModel(engine::RefPtr<engine::Widget>(*model));
    const engine::Node* pos = GetWidgetByName(model, "pos");
    const engine::Vec2 previewPoint = pos != nullptr ? pos->position() : engine::Vec2();
    // Rows are built once, here, while RowRecord reads the live roster by the same index. A row
    // must therefore keep its place for as long as the window exists.
    const size_t count = SaveDataCenter::GetInstance()->GetUnit().size();
    for (size_t row = 0; row < count; ++row) BuildRow(static_cast<int>(row), previewPoint);
  }
  AddCustomEventListener("EVENT_GLOBALDATA_CHANGE", [this](void*) {
    // The listener still hears events while the window is detached, hence the check.
    if (isRunning()) OnGlobalDataChangeEvent();
  });
  AddCustomEventListener("replaceUnit", [this](void* data) {
    // The position travels as an integer in the pointer-sized slot.
    const auto position = reinterpret_cast<intptr_t>(data);  // NOLINT(performance-no-int-to-ptr)
    if (isRunning()) OnReplaceUnitEvent(static_cast<int>(position));
  });
  return true;
}

void UnitWnd::BuildRow(int row, engine::Vec2 previewPoint) {
  sSingleInfo info;
  info.item = m_listView->pushBackDefaultItem();
  // A row that cannot be made stays empty, so later rows keep their roster positions.
  if (info.item == nullptr) {
    m_rows.push_back(info);
    return;
  }
  info.item->setVisible(true);
  // The handlers capture the index rather than the sSingleInfo, because m_rows may move its
  // elements as it grows.
  HookClick(info.item, [this, row] { OnUnlockClick(row); });
  // A node between row and preview: UpdateContent can clear its children without touching the
  // row's other widgets, and the pulse can scale it from 1 without disturbing the preview's own
  // scale of 0.7. The raw pointer stays good after this reference goes because the row holds the
  // node.
  engine::RefPtr<engine::Node> holder = engine::Node::create();
  if (holder) {
    holder->setPosition(previewPoint);
    info.item->addChild(holder);
    info.previewHolder = holder.get();
  }
  info.nameText = FindWidget<engine::Text>(info.item, "name");
  info.descText = FindWidget<engine::Text>(info.item, "desc");
  info.desc1Text = FindWidget<engine::Text>(info.item, "desc1");
  info.evolutionButton = FindWidget<engine::Button>(info.item, "btnEvolution");
  info.upgradeButton = FindWidget<engine::Button>(info.item, "btnUpgrade");
  info.lockImage = FindWidget<engine::ImageView>(info.item, "imgLock");
  HookClick(info.evolutionButton, [this, row] { OnEvolutionClick(row); });
  HookClick(info.upgradeButton, [this, row] { OnUpgradeClick(row); });
  info.upgradeFlag = AttachUpgradeFlag(info.item, kFlagPoint, kFlagScale);
  m_rows.push_back(info);
}

void UnitWnd::OnShow() {
  WndBase::OnShow();
  // Content first, then the flags restarted, and the flags' visibility last together with the
  // scroll to the first upgradable row.
  UpdateContent(-1);
  for (const sSingleInfo& info : m_rows) {
    if (info.previewHolder != nullptr) {
      // A pulse cut short by an earlier closing would otherwise hold the row's upgrades.
      info.previewHolder->stopActionsByTag(s_nUpgradeActionTag);
      // Stopping the action leaves the scale wherever it was, anywhere between 1 and 1.2.
      info.previewHolder->setScale(1.0f);
    }
    if (info.upgradeFlag != nullptr) info.upgradeFlag->Restart();
  }
  UpdateUpgradeFlag(true);
}

const sUnitUpgradeInfo* UnitWnd::RowRecord(int row) const {
  const std::vector<int>& roster = SaveDataCenter::GetInstance()->GetUnit();
  if (row < 0 || static_cast<size_t>(row) >= roster.size()) return nullptr;
  // The roster stores upgrade record ids, so the same row yields another record once its line is
  // upgraded or evolved.
  return DataCenter::GetInstance()->GetUnitUpgradeInfo(roster[static_cast<size_t>(row)]);
}

void UnitWnd::UpdateContent(int row) {
  if (row == -1) {
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) UpdateContent(i);
    return;
  }
  if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return;
  const sUnitUpgradeInfo* record = RowRecord(row);
  if (record == nullptr) return;
  const sSingleInfo& info = m_rows[static_cast<size_t>(row)];
  // A locked line is a record without a positive unitID. Its description goes to "desc1" instead
  // of "desc", and exactly one of the two is visible.
  const bool open = record->unitID > 0;
  if (info.nameText != nullptr) info.nameText->setString(record->name);
  if (info.descText != nullptr) {
    info.descText->setVisible(open);
    if (open) info.descText->setString(record->desc);
  }
  if (info.desc1Text != nullptr) {
    info.desc1Text->setVisible(!open);
    if (!open) info.desc1Text->setString(record->desc);
  }
  if (info.evolutionButton != nullptr) info.evolutionButton->setVisible(record->evolutionID > 0);
  // At the end of the chain the button stays in place but disabled, whereas the evolution button
  // above disappears.
  if (info.upgradeButton != nullptr) info.upgradeButton->setEnabled(record->nextID > 0);

  // Cleared before the return below, so a row without a known unit does not keep an old preview.
  if (info.previewHolder != nullptr) info.previewHolder->removeAllChildren();
  // Stricter than `open`: a positive unitID that has no unit data also shows the lock and gets no
  // preview.
  const bool known = DataCenter::GetInstance()->GetUnitInfo(record->unitID) != nullptr;
  if (info.lockImage != nullptr) info.lockImage->setVisible(!known);
  if (!known || info.previewHolder == nullptr) return;
  if (engine::RefPtr<engine::Node> preview = CreateUnitPreview(*record)) {
    preview->setScale(s_fPreviewScale);
    info.previewHolder->addChild(preview);
  }
}

void UnitWnd::UpdateUpgradeFlag(bool scroll) {
  // Read once, so all rows are judged against the same amount.
  const int gold = GetSpendableGold();
  bool scrolled = false;
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
    const sSingleInfo& info = m_rows[static_cast<size_t>(row)];
    const bool upgradable = CanUpgradeUnit(RowRecord(row), gold);
    if (info.upgradeFlag != nullptr) info.upgradeFlag->setVisible(upgradable);
    // With rows 1 and 3 upgradable both flags show, but the list moves to row 1 only; `scrolled`
    // stops row 3 from pulling it further.
    if (upgradable && scroll && !scrolled && m_listView != nullptr && info.item != nullptr) {
      ScrollToCentre(*m_listView, *info.item);
      scrolled = true;
    }
  }
}

void UnitWnd::OnCloseClick() {
  UIManager::GetInstance()->HideWndByType(s_nWndType);
}

void UnitWnd::OnUnlockClick(int /*row*/) {}

void UnitWnd::OnUpgradeClick(int row) {
  const sUnitUpgradeInfo* record = RowRecord(row);
  // Also false for a null record, so the record can be used below.
  if (!CanUpgradeUnit(record, GetSpendableGold())) return;
  engine::Node* holder = m_rows[static_cast<size_t>(row)].previewHolder;
  // The tagged pulse doubles as a lock: further clicks on this row are dropped until its 0.3 s are
  // over. A row without a holder has no such wait.
  if (holder != nullptr && holder->actionByTag(s_nUpgradeActionTag) != nullptr) return;

  // The gold and the roster entry in one transaction; its "replaceUnit" refreshes the row and
  // a running battle's cards.
  if (!SaveDataCenter::GetInstance()->BuyUnitUpgrade(record->id, record->nextID, record->cost)) {
    return;
  }
  // This replaces the preview inside the holder but not the holder itself, so the pulse started
  // next moves the new picture.
  UpdateContent(row);
  Pulse(holder, kPulseScale, kPulseHalf, false, s_nUpgradeActionTag);
}

void UnitWnd::OnEvolutionClick(int row) {
  const sUnitUpgradeInfo* record = RowRecord(row);
  if (record == nullptr || record->unitID <= 0 || record->evolutionID <= 0) return;
  const sUnitUpgradeInfo* evolved =
      DataCenter::GetInstance()->GetUnitUpgradeInfo(record->evolutionID);
  // The target must exist and be an open unit, or the line would evolve into a locked entry.
  if (evolved == nullptr || evolved->unitID <= 0) return;
  // The row follows through "replaceUnit"; a refused write leaves the line as it was.
  static_cast<void>(SaveDataCenter::GetInstance()->ReplaceUnit(record->id, record->evolutionID));
}

void UnitWnd::OnGlobalDataChangeEvent() {
  // No scrolling here, so a change of gold does not move the list under the player.
  UpdateUpgradeFlag(false);
}

void UnitWnd::OnReplaceUnitEvent(int position) {
  // A position outside the rows is ignored, except -1, which refreshes them all.
  UpdateContent(position);
}
