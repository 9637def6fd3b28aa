// ui: the still picture of a unit line that the roster and unlock windows stand on their
// preview spots.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

struct sUnitUpgradeInfo;

// The card picture of the record's line ("UI/BattleWnd/unit/unit%d.png" with its icon), as the
// battle HUD shows it; null when the picture cannot be loaded. Owned by the caller.
engine::RefPtr<engine::Node> CreateUnitPreview(const sUnitUpgradeInfo& record);
