#include "journal/ResumeOffer.h"

#include "app/LogoScene.h"
#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "engine/scene/Sprite.h"

engine::RefPtr<ResumeOffer> ResumeOffer::create() {
  return engine::initOrNull(new ResumeOffer);
}

bool ResumeOffer::init() {
  if (!Scene::init()) return false;
  // Without its texts the window still asks with its buttons' own titles; the game's start-up
  // names a damaged string table when it reads it.
  DataCenter::GetInstance()->LoadStringResConfig();
  const engine::Core& core = engine::Core::instance();
  const engine::Size visible = core.visibleSize();
  if (const engine::RefPtr<engine::Sprite> bg = engine::Sprite::create(LogoScene::s_szBackground)) {
    bg->setScale(LogoScene::s_fBackgroundScale);
    bg->setPosition(core.visibleOrigin().x + visible.width / 2,
                    core.visibleOrigin().y + visible.height / 2);
    addChild(bg);
  }
  const engine::RefPtr<ResumeWnd> wnd = ResumeWnd::create(
      [this](bool resume) { m_answer = resume ? eAnswer::Resume : eAnswer::Decline; });
  if (!wnd || !addChild(wnd)) return false;
  m_wnd = wnd.get();
  m_wnd->OnShow();
  return true;
}
