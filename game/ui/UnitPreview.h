// ui: the picture of a unit line that the roster and unlock windows stand on their preview
// spots.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

struct sUnitUpgradeInfo;

// The unit's idle skeleton (Unit::CreatePreview of the record's unitID); where that cannot be
// built, the line's card picture as the battle HUD shows it ("UI/BattleWnd/unit/unit%d.png"
// with the record's icon) standing on the spot, so the spot is never empty. Null when neither can
// be made. Owned by the caller.
engine::RefPtr<engine::Node> CreateUnitPreview(const sUnitUpgradeInfo& record);
