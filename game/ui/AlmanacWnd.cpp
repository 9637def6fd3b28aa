/*
 * Builds a row of cards from the player's roster and the enemy records, and a detail page for the
 * selected one. OnShow rebuilds the entries and selects the first; each card's click handler
 * carries its index in m_entries, so entries and cards must stay in step until the next rebuild.
 * SelectEntry moves the outline, draws the large preview and hands the entry to the locked, unit
 * or enemy page. The open flag, fixed when the row is built, decides between silhouette and
 * details, and the three pages write into the same labels.
 */
#include "ui/AlmanacWnd.h"

#include <cstdio>

#include "battle/enemy/Enemy.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "engine/ui/Text.h"
#include "save/MetKinds.h"
#include "save/SaveDataCenter.h"
#include "ui/UIManager.h"
#include "ui/UnitPreview.h"

namespace {

constexpr engine::Color3B kSilhouette{12, 10, 24};

std::string Text(const std::string& key) {
  return DataCenter::GetInstance()->GetStringResInfo(key);
}

// "<label> <value>   <label> <value>", the labels from the string table.
std::string StatLine(const char* key1, const std::string& value1, const char* key2,
                     const std::string& value2) {
  return Text(key1) + " " + value1 + "   " + Text(key2) + " " + value2;
}

// %g drops trailing zeros and keeps six significant digits: 1.50 reads "1.5" and 20 reads "20".
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void SetText(engine::Node* root, const char* name, const std::string& text) {
  if (auto* label = WndBase::FindWidget<engine::Text>(root, name)) label->setString(text);
}

// Draws the whole subtree in one dark colour.
void Darken(engine::Node& node) {
  node.setCascadeColorEnabled(true);
  node.setColor(kSilhouette);
  for (const engine::RefPtr<engine::Node>& child : node.children()) Darken(*child);
}

// The record a unit line shows: itself when open, else the level its unlock leads to, so that
// a locked line still has a shape.
const sUnitUpgradeInfo* ShapeRecord(const sUnitUpgradeInfo& line) {
  // A locked line has no unit of its own (unitID 0), so the record under nextID lends its shape.
  // When that record does not exist the line itself is returned, and the result is never null.
  if (line.unitID > 0) return &line;
  const sUnitUpgradeInfo* next = DataCenter::GetInstance()->GetUnitUpgradeInfo(line.nextID);
  return next != nullptr ? next : &line;
}

}  // namespace

engine::RefPtr<AlmanacWnd> AlmanacWnd::create() {
  return engine::initOrNull(new AlmanacWnd);
}

bool AlmanacWnd::init() {
  if (!WndBase::init("UI/AlmanacWnd.csb", s_nGreyAlpha)) return false;
  ShowString(m_root.get(), "title", "almanacTitle");
  HookClick(GetWidgetByName(m_root.get(), "btnClose"), [this] { OnCloseClick(); });
  m_list = FindWidget<engine::ListView>(m_root.get(), "kindList");
  auto* model = FindWidget<engine::Widget>(m_root.get(), "kindTemplate");
  if (m_list != nullptr && model != nullptr) {
    m_list->setScrollBarEnabled(false);
    // The model stays hidden as a template; AddCard makes each card taken from it visible.
    model->setVisible(false);
    m_list->setModel(engine::RefPtr<engine::Widget>(model));
  }
  return true;
}

void AlmanacWnd::OnShow() {
  WndBase::OnShow();
  BuildEntries();
  // The cards of the previous show are gone by now. Without this reset SelectEntry would look for
  // an outline at an index that belongs to the old row and may lie past the end of the new one.
  m_selected = -1;
  SelectEntry(0);
}

void AlmanacWnd::BuildEntries() {
  m_entries.clear();
  if (m_list != nullptr) m_list->removeAllItems();
  const DataCenter* data = DataCenter::GetInstance();
  for (const int id : SaveDataCenter::GetInstance()->GetUnit()) {
    const sUnitUpgradeInfo* line = data->GetUnitUpgradeInfo(id);
    if (line == nullptr) continue;
    // A line counts as open only when its unit record exists too, because ShowUnitPage takes its
    // numbers from that record.
    AddCard({true, id, line->unitID > 0 && data->GetUnitInfo(line->unitID) != nullptr});
  }
  for (int id = 1; id <= s_nEnemyKinds; ++id) {
    const sEnemyInfo* enemy = data->GetEnemyInfo(id);
    if (enemy == nullptr) continue;
    // Whether a kind has been met is kept by the enemy's type, while the card keeps the record id.
    AddCard({false, id, MetKinds::IsEnemyMet(enemy->type)});
  }
}

void AlmanacWnd::AddCard(sEntry entry) {
  if (m_list != nullptr) entry.card = m_list->pushBackDefaultItem();
  // The entry is appended at the end of this method, so the current size is the index it will
  // have. An entry without a card is appended as well, which keeps the later indices right.
  const int index = static_cast<int>(m_entries.size());
  if (entry.card != nullptr) {
    entry.card->setVisible(true);
    HookClick(entry.card, [this, index] { SelectEntry(index); });
    ShowPicture(GetWidgetByName(entry.card, "pic"), entry, s_fCardScale);
    if (engine::Node* lock = GetWidgetByName(entry.card, "lock")) lock->setVisible(!entry.open);
  }
  m_entries.push_back(entry);
}

// Used for both the small card picture and the large page preview. The holder is emptied first, so
// a new selection replaces the old picture, and an entry without a preview leaves it empty.
void AlmanacWnd::ShowPicture(engine::Node* holder, const sEntry& entry, float scale) const {
  if (holder == nullptr) return;
  holder->removeAllChildren();
  engine::RefPtr<engine::Node> picture;
  if (entry.unit) {
    if (const sUnitUpgradeInfo* line = DataCenter::GetInstance()->GetUnitUpgradeInfo(entry.id)) {
      picture = CreateUnitPreview(*ShapeRecord(*line));
    }
  } else {
    picture = Enemy::CreatePreview(entry.id);
  }
  if (!picture) return;
  // Multiplies the scale the preview came with instead of overwriting it: a preview at 0.5 shown
  // on a card at 0.45 ends at 0.225.
  picture->setScale(picture->scaleX() * scale);
  if (!entry.open) Darken(*picture);
  holder->addChild(picture);
}

void AlmanacWnd::SelectEntry(int index) {
  // Also covers an empty row, for which OnShow still asks for entry 0.
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
  // The old outline goes off before the new one comes on, so selecting the same card again leaves
  // it outlined.
  if (m_selected >= 0) {
    engine::Node* outline =
        GetWidgetByName(m_entries[static_cast<size_t>(m_selected)].card, "outline");
    if (outline != nullptr) outline->setVisible(false);
  }
  m_selected = index;
  const sEntry& entry = m_entries[static_cast<size_t>(index)];
  if (engine::Node* outline = GetWidgetByName(entry.card, "outline")) outline->setVisible(true);
  ShowPicture(GetWidgetByName(m_root.get(), "previewHolder"), entry, s_fPageScale);
  if (!entry.open) {
    ShowLockedPage(entry);
  } else if (entry.unit) {
    ShowUnitPage(entry);
  } else {
    ShowEnemyPage(entry);
  }
}

void AlmanacWnd::ShowUnitPage(const sEntry& entry) {
  const DataCenter* data = DataCenter::GetInstance();
  const sUnitUpgradeInfo* line = data->GetUnitUpgradeInfo(entry.id);
  const sUnitInfo* unit = line != nullptr ? data->GetUnitInfo(line->unitID) : nullptr;
  if (line == nullptr || unit == nullptr) return;
  const sBulletInfo* bullet = data->GetBulletInfo(unit->bulletID);
  // A unit that fires bullets deals the bullet's damage; the unit's own value counts only when
  // there is no bullet record.
  const float damage = bullet != nullptr ? bullet->damage : unit->damage;
  engine::Node* root = m_root.get();
  SetText(root, "name", line->name);
  SetText(root, "stat1",
          StatLine("almanacLife", Number(unit->life), "almanacDamage", Number(damage)));
  SetText(root, "stat2",
          StatLine("almanacReach", Number(unit->attackRange.length), "almanacSpeed",
                   Number(unit->attackTime) + Text("almanacSeconds")));
  SetText(root, "stat3",
          StatLine("almanacCost", std::to_string(unit->cost), "almanacMagazine",
                   unit->bulletNum > 0 ? std::to_string(unit->bulletNum) : Text("almanacEndless")));
  // The text is keyed by initID and not by the record's id, so records that share an initID share
  // one description.
  SetText(root, "desc", Text("almanacUnitDesc" + std::to_string(line->initID)));
}

void AlmanacWnd::ShowEnemyPage(const sEntry& entry) {
  const sEnemyInfo* enemy = DataCenter::GetInstance()->GetEnemyInfo(entry.id);
  if (enemy == nullptr) return;
  // Name and description are keyed by type: an enemy of type 3 reads "almanacEnemy3" and
  // "almanacEnemyDesc3", whatever its record id.
  const std::string kind = std::to_string(enemy->type);
  engine::Node* root = m_root.get();
  SetText(root, "name", Text("almanacEnemy" + kind));
  SetText(root, "stat1",
          StatLine("almanacLife", Number(enemy->life), "almanacDamage", Number(enemy->damage)));
  SetText(root, "stat2",
          StatLine("almanacReach", Number(enemy->attackRange.length), "almanacSpeed",
                   Number(enemy->moveSpeed)));
  SetText(root, "stat3", Text("almanacMoney") + " " + std::to_string(enemy->money));
  SetText(root, "desc", Text("almanacEnemyDesc" + kind));
}

void AlmanacWnd::ShowLockedPage(const sEntry& entry) {
  engine::Node* root = m_root.get();
  SetText(root, "name", Text("almanacUnknown"));
  // The labels still hold the numbers of the page shown before, so they are blanked.
  for (const char* stat : {"stat1", "stat2", "stat3"}) SetText(root, stat, "");
  SetText(root, "desc", Text(entry.unit ? "almanacLockedUnit" : "almanacLockedEnemy"));
}

void AlmanacWnd::OnCloseClick() {
  UIManager::GetInstance()->HideWndByID(GetWndID());
}
