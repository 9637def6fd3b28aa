#include "ui/UnitPreview.h"

#include <string>

#include "config/ConfigRecords.h"
#include "engine/scene/Sprite.h"

engine::RefPtr<engine::Node> CreateUnitPreview(const sUnitUpgradeInfo& record) {
  const std::string image = "UI/BattleWnd/unit/unit" + std::to_string(record.icon) + ".png";
  return engine::Sprite::create(image);
}
