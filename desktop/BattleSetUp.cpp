#include "BattleSetUp.h"

#include <cstdio>
#include <string>

#include "app/GameScene.h"
#include "battle/Unit.h"
#include "ui/WndBase.h"

namespace varnok {
namespace {

constexpr int kColumns = 4;
constexpr int kLanes = 3;
constexpr int kMinePositions = 6;

// The world point of the anchor of the named node's mark (its "img" child, when it has one).
bool MarkPoint(engine::Node* ui, const std::string& name, engine::Vec2& point) {
  engine::Node* node = WndBase::GetWidgetByName(ui, name);
  if (node == nullptr) {
    std::fprintf(stderr, "varnok: UI/BattleWnd.csb has no '%s'\n", name.c_str());
    return false;
  }
  if (engine::Node* mark = WndBase::GetWidgetByName(node, "img")) node = mark;
  const engine::Size size = node->contentSize();
  const engine::Vec2 anchor = node->anchorPoint();
  point = node->convertToWorldSpace({size.width * anchor.x, size.height * anchor.y});
  return true;
}

}  // namespace

bool SetUpBattle(GameScene& battle, const std::vector<UnitPlacement>& placements) {
  engine::Node* ui = battle.GetLayer(3);
  bool complete = true;
  engine::Vec2 point;
  for (int lane = 0; lane < kLanes; ++lane) {
    if (MarkPoint(ui, "unitPos" + std::to_string(lane * kColumns), point)) {
      battle.SetSpawnPosY(lane, point.y);
    } else {
      complete = false;
    }
  }
  for (int index = 0; index < kMinePositions; ++index) {
    if (MarkPoint(ui, "pos" + std::to_string(index + 1), point)) {
      battle.SetBombPos(index, point);
    } else {
      complete = false;
    }
  }
  for (const UnitPlacement& placement : placements) {
    if (!MarkPoint(ui, "unitPos" + std::to_string(placement.position), point)) {
      complete = false;
      continue;
    }
    engine::RefPtr<Unit> unit = Unit::CreateUnit(placement.unitID);
    if (!unit) {
      std::fprintf(stderr, "varnok: unit %d cannot be made (see Config/UnitConfig.xml)\n",
                   placement.unitID);
      complete = false;
      continue;
    }
    unit->setPosition(point);
    battle.AddToMainLayer(0, unit);
  }
  return complete;
}

}  // namespace varnok
