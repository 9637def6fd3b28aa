// BattleWnd's preview of the coming enemies and the wave bar's marks of each wave's start.
#include <algorithm>
#include <string>

#include "battle/WavePlan.h"
#include "battle/enemy/Enemy.h"
#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "guide/GuidManager.h"
#include "save/SaveDataCenter.h"
#include "ui/BattleWnd.h"

namespace {

constexpr const char* kWaveMarkImage = "UI/BattleWnd/waveMark.png";
// Kinds beyond these do not fit the panel.
constexpr int kMaxPreviewKinds = 6;

// The plan of the selected stage; null when the stage or its plan has no record.
const sSpawnInfo* StagePlan() {
  const DataCenter* data = DataCenter::GetInstance();
  const sStageInfo* stage = data->GetStageInfo(SaveDataCenter::GetInstance()->GetSelStageIndex());
  return stage == nullptr ? nullptr : data->GetSpawnInfo(stage->spawnID);
}

}  // namespace

void BattleWnd::FindPreviewWidgets() {
  engine::Node* root = m_root.get();
  m_wavePreview = WndBase::GetWidgetByName(root, "wavePreview");
  m_waveKinds = WndBase::GetWidgetByName(root, "waveKinds");
  m_waveKindTemplate =
      engine::RefPtr<engine::Widget>(FindWidget<engine::Widget>(root, "waveKindTemplate"));
  if (m_waveKindTemplate) m_waveKindTemplate->removeFromParent();
  ShowString(root, "wavePreviewTitle", "wavePreviewTitle");
  ShowString(root, "wavePreviewHint", "wavePreviewHint");
  if (m_wavePreview == nullptr) return;
  // In front of the HUD and swallowing nothing: the touch that closes the panel still works.
  m_previewListener = engine::TouchListener::create();
  m_previewListener->swallowTouches = false;
  m_previewListener->onBegan = [this](const engine::Touch& /*touch*/) {
    HideWavePreview();
    return false;
  };
  engine::Core::instance().events().addListener(m_previewListener, m_wavePreview);
}

bool BattleWnd::IsWavePreviewShown() const {
  return m_wavePreview != nullptr && m_wavePreview->isVisible();
}

void BattleWnd::HideWavePreview() {
  if (m_wavePreview != nullptr) m_wavePreview->setVisible(false);
}

void BattleWnd::ShowWavePreview() {
  m_previewCounts.clear();
  if (m_waveKinds != nullptr) m_waveKinds->removeAllChildren();
  const sSpawnInfo* plan = StagePlan();
  if (plan != nullptr) m_previewCounts = WavePlan::CountEnemies(*plan);
  MarkWaveStarts();
  if (m_wavePreview == nullptr) return;
  // While lessons remain, the guide's tips have the field to themselves.
  m_wavePreview->setVisible(!m_previewCounts.empty() && GuidManager::IsGuidOver());
  if (m_waveKinds == nullptr || !m_waveKindTemplate) return;

  const std::string& times = DataCenter::GetInstance()->GetStringResInfo("wavePreviewCount");
  const float width = m_waveKindTemplate->contentSize().width;
  const int shown = std::min(static_cast<int>(m_previewCounts.size()), kMaxPreviewKinds);
  float x = (m_waveKinds->contentSize().width - width * static_cast<float>(shown)) / 2;
  int placed = 0;
  for (const auto& [id, count] : m_previewCounts) {
    if (placed++ == kMaxPreviewKinds) break;
    engine::RefPtr<engine::Widget> entry = m_waveKindTemplate->clone();
    if (!entry) continue;
    entry->setVisible(true);
    entry->setPosition(x, 0);
    x += width;
    if (auto* text = FindWidget<engine::Text>(entry.get(), "count")) {
      text->setString(times + std::to_string(count));
    }
    engine::Node* pic = WndBase::GetWidgetByName(entry.get(), "pic");
    if (pic != nullptr) {
      if (engine::RefPtr<engine::Armature> enemy = Enemy::CreatePreview(id)) pic->addChild(enemy);
    }
    m_waveKinds->addChild(entry);
  }
}

void BattleWnd::MarkWaveStarts() {
  for (engine::Node* mark : m_waveMarks) mark->removeFromParent();
  m_waveMarks.clear();
  const sSpawnInfo* plan = StagePlan();
  if (plan == nullptr || m_spawnBar == nullptr) return;
  const engine::Size bar = m_spawnBar->contentSize();
  // The bar fills from its right end as the waves pass.
  for (const float start : WavePlan::WaveStarts(*plan)) {
    engine::RefPtr<engine::ImageView> mark = engine::ImageView::create(kWaveMarkImage);
    if (!mark) continue;
    mark->setAnchorPoint({0.5f, 0.0f});
    mark->setPosition(bar.width * (1 - start), 0);
    m_spawnBar->addChild(mark);
    m_waveMarks.push_back(mark.get());
  }
}
