#include "ui/UnitPreview.h"

#include <string>

#include "battle/Unit.h"
#include "config/ConfigRecords.h"
#include "engine/scene/Sprite.h"

engine::RefPtr<engine::Node> CreateUnitPreview(const sUnitUpgradeInfo& record) {
  if (engine::RefPtr<engine::Node> skeleton = Unit::CreatePreview(record.unitID)) return skeleton;
  const std::string card = "UI/BattleWnd/unit/unit" + std::to_string(record.icon) + ".png";
  engine::RefPtr<engine::Sprite> picture = engine::Sprite::create(card);
  // Standing on the spot, as a skeleton stands on its feet.
  if (picture) picture->setAnchorPoint({0.5f, 0.0f});
  return picture;
}
