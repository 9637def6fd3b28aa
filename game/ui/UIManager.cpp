/*
 * Keeps windows by type and routes show, hide and message calls to those hanging on the current
 * canvas. A window made by CreateWnd() gets its id in Keep() and stays in m_windows, so a later
 * scene can attach the same object again. Hiding and messaging search the canvas's children
 * instead of that map, so they reach nothing until SetCanvas() has been given a canvas. Preloading
 * needs no canvas; it stores the list of undecoded pictures with the window for ShowWndByType() to
 * load.
 */
#include "ui/UIManager.h"

#include "app/Utils.h"

#include <utility>
#include <vector>

#include "config/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Core.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextureCache.h"
#include "ui/AdWnd.h"
#include "ui/AlmanacWnd.h"
#include "ui/BattleWnd.h"
#include "ui/ExitWnd.h"
#include "ui/ItemWnd.h"
#include "ui/MainWnd.h"
#include "ui/PauseWnd.h"
#include "ui/ResultWnd.h"
#include "ui/SettingsWnd.h"
#include "ui/UnitWnd.h"
#include "ui/UnlockUnitWnd.h"

std::unique_ptr<UIManager> UIManager::s_pInstance;

namespace {

// The factory of the type's window class; null for a type without a window.
engine::RefPtr<WndBase> CreateWnd(int type) {
  // A window class can be shown by type only with a case here. ResumeWnd's type 17 has none, so
  // CreateWnd(17) gives null.
  switch (type) {
    case BattleWnd::s_nWndType:
      return BattleWnd::create();
    case MainWnd::s_nWndType:
      return MainWnd::create();
    case PauseWnd::s_nWndType:
      return PauseWnd::create();
    case ResultWnd::s_nWndType:
      return ResultWnd::create();
    case UnitWnd::s_nWndType:
      return UnitWnd::create();
    case ItemWnd::s_nWndType:
      return ItemWnd::create();
    case UnlockUnitWnd::s_nWndType:
      return UnlockUnitWnd::create();
    case SettingsWnd::s_nWndType:
      return SettingsWnd::create();
    case AlmanacWnd::s_nWndType:
      return AlmanacWnd::create();
    case ExitWnd::s_nWndType:
      return ExitWnd::create();
    case AdWnd::s_nWndType:
      return AdWnd::create();
    default:
      return nullptr;
  }
}

// The windows among the node's children, in child order.
std::vector<engine::RefPtr<WndBase>> AttachedWnds(const engine::Node& canvas) {
  // A list of references, not the live children: OnShow(), OnHide() or OnMsg() may change the
  // canvas while the caller is still looping.
  std::vector<engine::RefPtr<WndBase>> windows;
  for (const engine::RefPtr<engine::Node>& child : canvas.children()) {
    // The canvas also carries FloatMessage()'s labels, which the cast filters out.
    if (auto* wnd = dynamic_cast<WndBase*>(child.get())) windows.emplace_back(wnd);
  }
  return windows;
}

}  // namespace

UIManager* UIManager::GetInstance() {
  if (!s_pInstance) s_pInstance.reset(new UIManager);
  return s_pInstance.get();
}

void UIManager::ResetForTest() {
  // Pointers taken from GetInstance() before this call no longer point to a live manager.
  s_pInstance.reset(new UIManager);
}

void UIManager::SetCanvas(engine::Node* canvas) {
  m_canvas = engine::RefPtr<engine::Node>(canvas);
}

void UIManager::Keep(const engine::RefPtr<WndBase>& wnd) {
  // Raised before use, so the first id is 1 and -1 stays free to mean "no window" in
  // ShowWndByType().
  m_idCounter += 1;
  wnd->SetWndID(m_idCounter);
  // Both callers first check that the type has no entry; otherwise this would drop the reference
  // to the window already kept.
  m_windows[wnd->GetWndType()] = wnd;
}

void UIManager::PreloadWnd(int type) {
  // A second window of a type would leave the first attached but out of the manager's reach.
  if (m_windows.count(type) != 0) return;
  // Start-up makes every window; only the first screen's pictures are decoded then.
  const engine::TextureCache::Deferral later;
  engine::RefPtr<WndBase> wnd = CreateWnd(type);
  if (!wnd) return;
  // Creation and this reading of the list both have to happen while `later` is in scope.
  wnd->SetPendingArt(later.pending());
  Keep(wnd);
}

void UIManager::LoadPendingArt(const std::vector<int>& types) {
  std::vector<std::string> files;
  for (const int type : types) {
    const auto kept = m_windows.find(type);
    // Nothing is created here: if PauseWnd was never kept, the battle HUD's show skips it and
    // loads the others.
    if (kept == m_windows.end()) continue;
    for (std::string& file : kept->second->TakePendingArt()) files.push_back(std::move(file));
  }
  if (!files.empty()) engine::TextureCache::shared().load(files);
}

int UIManager::ShowWndByType(int type) {
  if (!m_canvas) return -1;
  int shownID = -1;
  for (const engine::RefPtr<WndBase>& wnd : AttachedWnds(*m_canvas)) {
    if (wnd->GetWndType() != type) continue;
    // Resumed before OnShow(), so that nothing OnShow() pauses is undone here.
    ResumeNode(wnd.get());
    wnd->OnShow();
    if (shownID == -1) shownID = wnd->GetWndID();
  }
  // A window already on the canvas is done; loading pictures and OnEnterScene() belong to
  // attaching.
  if (shownID != -1) return shownID;

  engine::RefPtr<WndBase> wnd;
  // Reached when this canvas has no window of the type, so a kept one is either unattached or
  // still under another parent.
  const auto kept = m_windows.find(type);
  if (kept != m_windows.end()) {
    wnd = kept->second;
    std::vector<int> art{type};
    // The windows that open over a running battle come ready with the HUD.
    if (type == BattleWnd::s_nWndType) {
      art.insert(art.end(),
                 {PauseWnd::s_nWndType, ResultWnd::s_nWndType, UnlockUnitWnd::s_nWndType});
    }
    LoadPendingArt(art);
    // Kept windows move between scenes with their timers and actions intact.
    if (wnd->parent() != nullptr) wnd->removeFromParent(false);
  } else {
    // No deferral is set up on this path, so LoadPendingArt() is not called for the new window.
    wnd = CreateWnd(type);
    if (!wnd) return -1;
    Keep(wnd);
  }
  m_canvas->addChild(wnd);
  // A kept window may come back paused by a window shown over the last battle.
  ResumeNode(wnd.get());
  wnd->OnEnterScene();
  wnd->OnShow();
  return wnd->GetWndID();
}

void UIManager::HideWndByType(int type) {
  if (!m_canvas) return;
  for (const engine::RefPtr<WndBase>& wnd : AttachedWnds(*m_canvas)) {
    // Nothing is detached here; a window that stays on the canvas takes the early return of
    // ShowWndByType() next time.
    if (wnd->GetWndType() == type) wnd->OnHide();
  }
}

void UIManager::HideWndByID(int id) {
  if (!m_canvas) return;
  for (const engine::RefPtr<WndBase>& wnd : AttachedWnds(*m_canvas)) {
    if (wnd->GetWndID() != id) continue;
    wnd->OnHide();
    return;
  }
}

void UIManager::OnMsgByType(int type, const std::string& name, int a, int b) {
  if (!m_canvas) return;
  for (const engine::RefPtr<WndBase>& wnd : AttachedWnds(*m_canvas)) {
    if (wnd->GetWndType() == type) wnd->OnMsg(name, a, b);
  }
}

bool UIManager::IsWndVisible(int type) const {
  const auto kept = m_windows.find(type);
  // Any parent counts, not just m_canvas, so a window still under an earlier scene's canvas can
  // pass.
  return kept != m_windows.end() && kept->second->isVisible() && kept->second->parent() != nullptr;
}

void UIManager::FloatMessage(const std::string& key) {
  if (!m_canvas) return;
  const std::string& text = DataCenter::GetInstance()->GetStringResInfo(key);
  engine::RefPtr<engine::Label> label =
      engine::Label::create(text, s_szFloatFont, s_fFloatFontSize);
  if (!label) return;
  label->setTextColor({0, 255, 0, 255});
  label->enableOutline({0, 0, 0, 255}, 2);
  label->setAnchorPoint({0.5f, 0.5f});
  const float x = engine::Core::instance().visibleSize().width / 2;
  label->setPosition(x, s_fFloatStartY);
  m_canvas->addChild(label);
  // The steps run one after another: 0.8 s still, 0.5 s from y 140 to 220, 0.3 s fading, then
  // removal after 1.6 s. Notices are not queued, so two sent within 0.8 s overlap.
  label->runAction(engine::Sequence::create(
      engine::Delay::create(s_fFloatWait),
      engine::EaseIn::create(engine::MoveTo::create(s_fFloatRise, {x, s_fFloatEndY}), 3),
      engine::FadeOut::create(s_fFloatFade), engine::RemoveSelf::create()));
}
