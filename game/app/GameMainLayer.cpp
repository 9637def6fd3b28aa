/*
 * Builds the battlefield's group layers and puts nodes into them by group number. Adding to the
 * sorted group only raises a flag; the next update clears it and sorts once, however many nodes
 * arrived in between. The back key goes through a listener registered with this layer to the UI
 * manager.
 */
#include "app/GameMainLayer.h"

#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "ui/PauseWnd.h"
#include "ui/UIManager.h"

engine::RefPtr<GameMainLayer> GameMainLayer::create() {
  return engine::initOrNull(new GameMainLayer);
}

bool GameMainLayer::init() {
  if (!Layer::init()) return false;
  m_needSort = false;

  const engine::RefPtr<engine::KeyboardListener> keys = engine::KeyboardListener::create();
  keys->onReleased = [this](int keyCode) { OnKeyRelese(keyCode); };
  engine::Core::instance().events().addListener(keys, this);

  for (engine::Layer*& group : m_groups) {
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    if (!layer) return false;
    addChild(layer);
    group = layer.get();
  }
  scheduleUpdate();
  return true;
}

void GameMainLayer::update(float /*dt*/) {
  if (!m_needSort) return;
  m_needSort = false;
  SortGroup();
}

bool GameMainLayer::AddToLayer(int group, const engine::RefPtr<engine::Node>& node) {
  engine::Layer* layer = GetGroup(group);
  // A failed addChild returns before the flag is raised, so a refused node causes no sort.
  if (layer == nullptr || !node || !layer->addChild(node)) return false;
  if (group == s_nSortedGroup) m_needSort = true;
  return true;
}

engine::Layer* GameMainLayer::GetGroup(int group) const {
  if (group < 0 || group >= s_nGroupCount) return nullptr;
  return m_groups[static_cast<size_t>(group)];
}

void GameMainLayer::OnKeyRelese(int keyCode) {
  if (keyCode != engine::keys::kBack) return;
  UIManager::GetInstance()->ShowWndByType(PauseWnd::s_nWndType);
}

// Position (100, 200) comes before (300, 150) because its y is larger; at equal y, x 300 comes
// before x 100. Equal positions give false both ways, as a sort comparison must.
bool GameMainLayer::creatureSort(const engine::Node* a, const engine::Node* b) {
  const engine::Vec2 pa = a->position();
  const engine::Vec2 pb = b->position();
  if (pa.y > pb.y) return true;
  if (pb.y > pa.y) return false;
  return pa.x > pb.x;
}

void GameMainLayer::SortGroup() {
  m_groups[s_nSortedGroup]->orderChildren(creatureSort);
}
