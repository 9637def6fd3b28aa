/*
 * Shows an offer picture with a pulsing confirm button and decides what follows when the window
 * closes. OnShow resets the mode and draws a picture, a message can then change the mode, and
 * OnCloseClick reads it to choose between only hiding and also opening the exit window.
 */
#include "ui/AdWnd.h"

#include <cstdio>
#include <memory>

#include "bridge/ActivityBridge.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/ui/FindByName.h"
#include "engine/ui/ImageView.h"
#include "ui/ExitWnd.h"
#include "ui/UIManager.h"

engine::RefPtr<AdWnd> AdWnd::create() {
  return engine::initOrNull(new AdWnd);
}

bool AdWnd::init() {
  if (!WndBase::init("UI/AdWnd.csb", s_nGreyAlpha)) return false;
  m_bg = engine::findByName<engine::ImageView>(m_root.get(), "bg");
  m_confirm = GetWidgetByName(m_root.get(), "btnConfirm");
  HookClick(m_confirm, [this] { OnConfirmClick(); });
  HookClick(GetWidgetByName(m_root.get(), "btnClose"), [this] { OnCloseClick(); });
  return true;
}

void AdWnd::OnShow() {
  WndBase::OnShow();
  // Each show starts from 0, so a message that asks for the exit window must come after OnShow.
  m_mode = 0;
  if (m_confirm != nullptr) {
    // A pulse left from an earlier show is ended first, otherwise two would drive the scale at
    // once.
    m_confirm->stopAllActions();
    m_confirm->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(s_fPulseTime, s_fPulseScale),
                                 engine::ScaleTo::create(s_fPulseTime, 1.0f))));
  }
  m_picture = engine::Random::shared().integer(1, s_nPictureCount);
  if (m_bg != nullptr) {
    char path[32];
    std::snprintf(path, sizeof path, "UI/AdWnd/ad%d.png", m_picture);
    m_bg->loadTexture(path);
  }
}

void AdWnd::OnHide() {
  WndBase::OnHide();
  ResumeBattleScene();
}

void AdWnd::OnMsg(const std::string& /*name*/, int a, int /*b*/) {
  m_mode = a;
}

void AdWnd::OnConfirmClick() {
  ActivityBridge::GetInstance()->OpenAd();
  UIManager::GetInstance()->HideWndByID(GetWndID());
}

void AdWnd::OnCloseClick() {
  UIManager::GetInstance()->HideWndByID(GetWndID());
  if (m_mode == s_nModeExitOnClose) UIManager::GetInstance()->ShowWndByType(ExitWnd::s_nWndType);
}
