// app: GameMainLayer, the battlefield: four group layers drawn in order (0 units, enemies and
// mines; 1 bullets; 2 coins; 3 effects and item rockets), group 0 sorted by depth after each
// addition; and the back key, which pauses the battle.
#pragma once

#include <array>

#include "engine/scene/Scene.h"

class GameMainLayer : public engine::Layer {
 public:
  static constexpr int s_nGroupCount = 4;
  // The depth-sorted group.
  static constexpr int s_nSortedGroup = 0;

  static engine::RefPtr<GameMainLayer> create();

  // Listens for the back key, adds the groups 0-3 in order and switches the per-frame update on.
  bool init() override;
  // Sorts group 0 when something was added to it since the last frame.
  void update(float dt) override;

  // Adds the node to the group; adding to group 0 asks for a depth sort. False (nothing added)
  // for a group outside 0-3, a null node or one that already has a parent.
  bool AddToLayer(int group, const engine::RefPtr<engine::Node>& node);
  // The group layer; null outside 0-3. Non-owning.
  engine::Layer* GetGroup(int group) const;
  bool IsNeedSort() const { return m_needSort; }

  // The back key shows the pause window; other keys are ignored.
  void OnKeyRelese(int keyCode);

  // True when a draws behind b: higher on the screen is behind, and within a row further right
  // is behind.
  static bool creatureSort(const engine::Node* a, const engine::Node* b);

 protected:
  GameMainLayer() = default;

 private:
  // Gives group 0's children z-orders 0, 1, 2, ... in depth order, the front-most last.
  void SortGroup();

  std::array<engine::Layer*, s_nGroupCount> m_groups{};
  bool m_needSort = false;
};
