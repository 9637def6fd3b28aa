#include "ui/UnitPreview.h"

#include <string>

#include "battle/Unit.h"
#include "config/ConfigRecords.h"
#include "engine/scene/Sprite.h"

engine::RefPtr<engine::Node> CreateUnitPreview(const sUnitUpgradeInfo& record) {
  if (engine::RefPtr<engine::Node> skeleton = Unit::CreatePreview(record.unitID)) return skeleton;
  const std::string card = "UI/BattleWnd/unit/unit" + std::to_string(record.icon) + ".png";
  return engine::Sprite::create(card);
}
