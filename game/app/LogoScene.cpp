#include "app/LogoScene.h"

#include <tinyxml2.h>

#include "app/ConfigXml.h"
#include "app/MainScene.h"
#include "bridge/ADManager.h"
#include "bridge/ActivityBridge.h"
#include "bridge/HttpManager.h"
#include "config/DataCenter.h"
#include "engine/base/Log.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "save/EnergyManager.h"
#include "save/SaveDataCenter.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kParticleConfig = "Config/ParticleConfig.xml";

}  // namespace

engine::RefPtr<LogoScene> LogoScene::create() {
  return engine::initOrNull(new LogoScene);
}

bool LogoScene::init() {
  if (!Scene::init()) return false;
  const engine::Core& core = engine::Core::instance();
  const engine::Size visible = core.visibleSize();
  const engine::Vec2 centre(core.visibleOrigin().x + visible.width / 2,
                            core.visibleOrigin().y + visible.height / 2);

  const engine::RefPtr<engine::Node> canvas = engine::Node::create();
  if (!canvas || !addChild(canvas)) return false;
  m_canvas = canvas.get();
  UIManager::GetInstance()->SetCanvas(m_canvas);

  if (const engine::RefPtr<engine::Sprite> bg = engine::Sprite::create(s_szBackground)) {
    bg->setScale(s_fBackgroundScale);
    bg->setPosition(centre);
    addChild(bg);
  }
  if (const engine::RefPtr<engine::Sprite> actor = engine::Sprite::create(s_szActor)) {
    actor->setPosition(centre);
    addChild(actor);
  }

  ReadResList();

  const engine::RefPtr<engine::TouchListener> touches = engine::TouchListener::create();
  touches->swallowTouches = true;
  touches->onBegan = [this](const engine::Touch& touch) { return OnTouchBegan(touch); };
  engine::Core::instance().events().addListener(touches, this);

  scheduleOnce([this](float) { LoadStep(); }, 0, "LoadStep");
  return true;
}

bool LogoScene::OnTouchBegan(const engine::Touch& /*touch*/) const {
  return m_loaded;
}

void LogoScene::ReadResList() {
  // Without the list start-up goes on with nothing preloaded, so this is only a warning.
  tinyxml2::XMLDocument document;
  if (!LoadConfigXml(s_szResList, document, false)) return;
  const tinyxml2::XMLElement* root = document.RootElement();
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr;
       e = e->NextSiblingElement()) {
    const std::string name = e->Name();
    if (name == "res") {
      // An entry without a path names nothing to load.
      const char* path = e->Attribute("res");
      if (path != nullptr && *path != '\0') m_images.emplace_back(path);
    } else if (name == "sound") {
      int id = 0;
      e->QueryIntAttribute("id", &id);
      if (id > 0) m_sounds.push_back(id);
    }
  }
}

bool LogoScene::CreateManagers() {
  return DataCenter::GetInstance()->Create() && SaveDataCenter::GetInstance()->Create() &&
         SoundManager::GetInstance()->Create() &&
         ParticleManager::GetInstance()->Create(kParticleConfig) &&
         EnergyManager::GetInstance()->Init() && ActivityBridge::GetInstance()->Create() &&
         ADManager::GetInstance()->Create() && HttpManager::GetInstance()->Create();
}

void LogoScene::LoadStep() {
  if (!CreateManagers()) {
    // A configuration file at fault has had its own error line already. Each successful read
    // clears the reason, so a stale one is never given.
    if (GetConfigError().empty()) {
      m_loadError = "a manager could not be created";
      engine::logError("Varnok", "start-up stopped on the logo: %s", m_loadError.c_str());
    } else {
      m_loadError = GetConfigError();
      engine::logError("Varnok", "start-up stopped on the logo");
    }
    return;
  }
  // The listed images decode on worker threads while the windows are built; the preload below
  // then only turns them into textures, in list order.
  engine::TextureCache& textures = engine::TextureCache::shared();
  textures.prefetch(m_images);
  UIManager* ui = UIManager::GetInstance();
  for (int type = 0; type <= s_nLastWndType; ++type) ui->PreloadWnd(type);
  for (const std::string& image : m_images) textures.preload(image);
  SoundManager* sound = SoundManager::GetInstance();
  for (const int id : m_sounds) sound->PreloadSound(id);
  m_loaded = true;
  // A menu that cannot be built leaves the logo up rather than an empty screen.
  if (const engine::RefPtr<MainScene> menu = MainScene::create()) {
    engine::Core::instance().replaceScene(menu);
  }
}
