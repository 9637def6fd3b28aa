/*
 * Runs the guide layer of a battle: it stores progress, shows tips, decides which touches count
 * and freezes or releases the battle around a lesson. init registers the touch and event listeners
 * and leaves the choice of lesson to a timer; the lesson code then calls back into ShowGuidTips,
 * FreezeBattle and SendOperation. ShowGuidTips also rebuilds the touch areas that InTouchArea
 * tests, so what is on screen and what reacts are set together. Steps and flags live in the
 * settings store and outlast the layer.
 */
#include "guide/GuidManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/GameScene.h"
#include "app/Utils.h"
#include "bridge/ActivityBridge.h"
#include "engine/base/Log.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/LayoutLoader.h"
#include "fx/ParticleManager.h"
#include "ui/BattleWnd.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kLogTag = "guide";
constexpr const char* kLayoutFile = "UI/GuidTips.csb";
constexpr const char* kStepKey = "guidStep";
constexpr const char* kFirstGameKey = "firstGame";
constexpr const char* kArrowEffect = "Arrow";
constexpr const char* kEventCategory = "guid";
// Indexed by a holder's tag minus s_nTagArrowFirst, so the third arrow tag gives -180. Each tag up
// to s_nTagArrowLast needs an entry here.
constexpr float kArrowRotations[] = {90, -90, -180, 0};

std::string FlagKey(int index) {
  return "guidFlag" + std::to_string(index);
}

// A refused write leaves the lesson to be taught again; the player is not told, stderr is.
void ReportRefusedWrite(const std::string& key, bool stored) {
  if (stored) return;
  const std::string& path = engine::SettingsStore::shared().path();
  engine::logWarning(kLogTag, "guide progress \"%s\" not stored: %s refused the write", key.c_str(),
                     path.empty() ? "the in-memory settings store" : path.c_str());
}

// Every guide layer shows the same tips: the layout is built, its texts rendered, once for each
// version of the file (where it is found and what it says), and each layer gets a copy that
// shares the rendered texts.
engine::RefPtr<engine::Widget> CopyOfTips() {
  using Version = std::pair<std::optional<std::string>, std::optional<std::string>>;
  static std::optional<Version> s_builtVersion;
  static engine::RefPtr<engine::Widget> s_built;
  const engine::FileReader& files = engine::FileReader::shared();
  Version version{files.fullPath(kLayoutFile), files.readText(kLayoutFile)};
  // On the first call the stored version is empty and differs from anything, even from that of a
  // missing file. A failed load is remembered the same way and tried again once the version
  // changes.
  if (version != s_builtVersion) {
    // The loader reads the file again to check and report it as it does for every layout.
    s_built = engine::LayoutLoader::load(kLayoutFile);
    s_builtVersion = std::move(version);
  }
  // Layers get a clone because they hide tips and swap arrows in it, which must not reach the
  // shared original.
  return s_built ? s_built->clone() : nullptr;
}

}  // namespace

GuidManager* GuidManager::s_pInstance = nullptr;

engine::RefPtr<GuidManager> GuidManager::create() {
  return engine::initOrNull(new GuidManager);
}

GuidManager* GuidManager::GetInstance() {
  return s_pInstance;
}

GuidManager::~GuidManager() {
  // The callbacks capture this layer, so they must not remain registered after it is gone.
  for (const engine::RefPtr<engine::CustomListener>& listener : m_listeners) {
    engine::Core::instance().events().removeListener(listener.get());
  }
  // A newer layer may already have taken the pointer over; only the current one clears it.
  if (s_pInstance == this) s_pInstance = nullptr;
}

bool GuidManager::init() {
  if (!Layer::init()) return false;
  s_pInstance = this;
  engine::SettingsStore& store = engine::SettingsStore::shared();
  if (store.getInt(kFirstGameKey) == 0) {
    ReportRefusedWrite(kFirstGameKey, store.setInt(kFirstGameKey, 1));
    PutEvent("step", "start");
  }
  // Comes after the first-game record, so that is made even when there is nothing left to teach
  // and init refuses the layer.
  if (IsGuidOver()) return false;

  const engine::RefPtr<engine::TouchListener> touches = engine::TouchListener::create();
  touches->swallowTouches = true;
  touches->onBegan = [this](const engine::Touch& touch) { return OnTouchBegin(touch); };
  engine::Core::instance().events().addListener(touches, this);

  SubEvent();
  // During init the layer has no parent yet, so IsGaming would say no; the timer puts the choice
  // off until it can have been added to the battle.
  scheduleOnce([this](float dt) { updateOnce(dt); }, 0, "updateOnce");
  return true;
}

bool GuidManager::HasTips() {
  if (m_tipsLayout) return true;
  if (m_tipsUnavailable) return false;
  // Loaded on first need, and either outcome is kept: a failure is logged once and later calls
  // return false at once.
  m_tipsLayout = CopyOfTips();
  if (!m_tipsLayout) {
    engine::logError(kLogTag, "no guide: %s cannot be loaded", kLayoutFile);
    m_tipsUnavailable = true;
    return false;
  }
  addChild(m_tipsLayout);
  // Calls back into HasTips, which returns at its first line because m_tipsLayout is already set.
  // Hides whatever the layout shows by default.
  ShowGuidTips("");
  return true;
}

void GuidManager::onEnter() {
  Layer::onEnter();
}

int GuidManager::GetGuidStep() {
  return engine::SettingsStore::shared().getInt(kStepKey);
}

void GuidManager::SetGuidStep(int step) {
  ReportRefusedWrite(kStepKey, engine::SettingsStore::shared().setInt(kStepKey, step));
}

bool GuidManager::GetGuidFlag(int index) {
  return engine::SettingsStore::shared().getBool(FlagKey(index));
}

void GuidManager::SetGuidFlag(int index) {
  const std::string key = FlagKey(index);
  ReportRefusedWrite(key, engine::SettingsStore::shared().setBool(key, true));
}

bool GuidManager::IsGuidOver() {
  // The step alone is not enough: a player past the last step still gets the layer until both the
  // coin and the reload lesson are flagged.
  return GetGuidStep() > s_nStepDestroyed && GetGuidFlag(s_nFlagPickMoney) &&
         GetGuidFlag(s_nFlagReload);
}

bool GuidManager::IsGaming() const {
  return BattleScene() != nullptr;
}

void GuidManager::SubEvent() {
  engine::EventDispatcher& events = engine::Core::instance().events();
  for (const char* name : {"popMoney", "needReload"}) {
    const int flag = std::string(name) == "popMoney" ? s_nFlagPickMoney : s_nFlagReload;
    // Lessons already taught get no listener, so their events do not reach this layer.
    if (GetGuidFlag(flag)) continue;
    const std::string event = name;
    engine::RefPtr<engine::CustomListener> listener = engine::CustomListener::create(
        event, [this, event](void* userData) { OnGuidEvent(event, userData); });
    events.addListener(listener, this);
    m_listeners.push_back(listener);
  }
}

engine::Node* GuidManager::ShowGuidTips(const std::string& name) {
  if (!HasTips()) return nullptr;
  const std::vector<engine::RefPtr<engine::Node>> tips = m_tipsLayout->children();
  for (const engine::RefPtr<engine::Node>& tip : tips) tip->setVisible(false);
  // Leaves before the areas are cleared, so hiding the tips, or asking for an unknown one, keeps
  // the previous touch areas.
  if (name.empty()) return nullptr;
  engine::Node* tip = m_tipsLayout->childByName(name);
  if (tip == nullptr) return nullptr;
  m_currentTip = tip;
  tip->setVisible(true);
  m_touchAreas.clear();
  // Placing an arrow changes the holder's children, never the tip's.
  const std::vector<engine::RefPtr<engine::Node>> parts = tip->children();
  for (const engine::RefPtr<engine::Node>& part : parts) {
    if (part->tag() >= s_nTagArrowFirst && part->tag() <= s_nTagArrowLast) {
      PlaceArrow(*part);
    } else if (part->tag() == s_nTagHotArea) {
      m_touchAreas.push_back(WorldBox(*part));
    }
  }
  return tip;
}

void GuidManager::PlaceArrow(engine::Node& holder) {
  engine::RefPtr<ParticleBase> arrow = ParticleManager::GetInstance()->CreateParticle(kArrowEffect);
  // Without the effect the holder keeps the still arrow the layout gives it.
  if (!arrow) return;
  // Removes the still arrow, or the effect from an earlier showing of the same tip, so arrows do
  // not pile up.
  holder.removeAllChildren();
  arrow->setRotation(kArrowRotations[holder.tag() - s_nTagArrowFirst]);
  holder.addChild(arrow);
}

engine::Rect GuidManager::WorldBox(const engine::Node& node) {
  const engine::Rect box = node.boundingBox();
  const engine::Node* parent = node.parent();
  if (parent == nullptr) return box;
  // Converting two opposite corners takes in the parent's scale. With a parent at world (100, 50)
  // scaled by 2, a 30 by 40 box at (10, 20) runs from (120, 90) to (180, 170), so it measures 60
  // by 80. This relies on the parent not being rotated.
  const engine::Vec2 lower = parent->convertToWorldSpace(box.origin);
  const engine::Vec2 upper = parent->convertToWorldSpace({box.maxX(), box.maxY()});
  return {lower, engine::Size(upper.x - lower.x, upper.y - lower.y)};
}

bool GuidManager::InTouchArea(engine::Vec2 location) const {
  return std::any_of(m_touchAreas.begin(), m_touchAreas.end(),
                     [location](const engine::Rect& area) { return area.contains(location); });
}

GameScene* GuidManager::BattleScene() const {
  GameScene* battle = GameScene::GetInstance();
  // Null unless this layer is a direct child of the current battle scene, so a layer placed
  // elsewhere starts no lesson.
  return battle != nullptr && parent() == battle ? battle : nullptr;
}

void GuidManager::FreezeBattle(engine::Node* alsoRunning) {
  // The guide is a child of the scene being paused, so it is listed as an exception; otherwise its
  // own timers and arrows would stop as well.
  std::vector<engine::Node*> running = {this};
  if (alsoRunning != nullptr) running.push_back(alsoRunning);
  GameScene* battle = BattleScene();
  // A lesson is read at the normal speed, and its coin must wait for the finger.
  if (battle != nullptr) battle->SetGameSpeed(1);
  PauseNode(battle, running);
}

void GuidManager::ReleaseBattle() {
  ResumeNode(BattleScene());
}

void GuidManager::SendOperation(int op) {
  UIManager::GetInstance()->OnMsgByType(BattleWnd::s_nWndType, "guidOperation", op, 0);
}

void GuidManager::PutEvent(const std::string& key, const std::string& value) {
  ActivityBridge::GetInstance()->PutEvent(kEventCategory, key, value);
}
