#include "StageShortcut.h"

#include <cstdio>

#include "app/GameScene.h"
#include "app/LogoScene.h"
#include "app/MainScene.h"
#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "engine/schedule/Scheduler.h"
#include "save/SaveDataCenter.h"

namespace varnok {

StageShortcut::~StageShortcut() {
  engine::Core::instance().scheduler().unscheduleUpdate(this);
}

bool StageShortcut::launched() {
  if (!game_.launched()) return false;
  engine::Core::instance().scheduler().scheduleUpdate(this, [this](float) { watch(); });
  return true;
}

void StageShortcut::watch() {
  engine::Core& core = engine::Core::instance();
  // A start-up that stopped on the logo never reaches the menu.
  if (const auto* logo = dynamic_cast<LogoScene*>(core.runningScene());
      logo != nullptr && !logo->GetLoadError().empty()) {
    std::fprintf(stderr, "varnok: cannot enter stage %d: start-up stopped: %s\n", stage_,
                 logo->GetLoadError().c_str());
    stop();
    return;
  }
  if (dynamic_cast<MainScene*>(core.runningScene()) == nullptr) return;
  core.scheduler().unscheduleUpdate(this);

  // The stage table is only known once start-up has loaded it.
  if (DataCenter::GetInstance()->GetStageInfo(stage_) == nullptr) {
    std::fprintf(stderr, "varnok: there is no stage %d (see Config/StageConfig.xml)\n", stage_);
    stop();
    return;
  }
  SaveDataCenter::GetInstance()->SetSelStageIndex(stage_);
  engine::RefPtr<GameScene> battle = GameScene::create();
  if (!battle) {
    std::fprintf(stderr, "varnok: stage %d has no spawn plan to play\n", stage_);
    stop();
    return;
  }
  // The battle goes on with what could be set up; the reasons are on stderr.
  (void)SetUpBattle(*battle, placements_);
  core.replaceScene(battle);
}

void StageShortcut::stop() {
  engine::Core& core = engine::Core::instance();
  core.scheduler().unscheduleUpdate(this);
  failed_ = true;
  core.end();
}

}  // namespace varnok
