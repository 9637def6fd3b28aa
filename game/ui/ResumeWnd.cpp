/*
 * Puts a two-way question to the player in a borrowed layout: init() swaps the panel and texts and
 * leads both buttons to Answer(), which passes the choice to the creator's callback and does not
 * itself hide the window.
 */
#include "ui/ResumeWnd.h"

#include <string>
#include <utility>

#include "engine/ui/ImageView.h"

engine::RefPtr<ResumeWnd> ResumeWnd::create(std::function<void(bool resume)> onAnswer) {
  return engine::initOrNull(new ResumeWnd(std::move(onAnswer)));
}

bool ResumeWnd::init() {
  if (!WndBase::init("UI/ExitWnd.csb", s_nGreyAlpha)) return false;
  engine::Node* root = m_root.get();
  if (auto* panel = FindWidget<engine::ImageView>(root, "panel")) {
    // Remembered before the swap, so the layout's own picture can be put back if s_szPanel fails
    // to load.
    const std::string exitPanel = panel->imageFile();
    if (!panel->loadTexture(s_szPanel)) panel->loadTexture(exitPanel);
  }
  ShowString(root, "text", "resumeQuestion");
  ShowString(root, "btnConfirm", "resumeAccept");
  ShowString(root, "btnClose", "resumeDecline");
  HookClick(GetWidgetByName(root, "btnConfirm"), [this] { Answer(true); });
  HookClick(GetWidgetByName(root, "btnClose"), [this] { Answer(false); });
  return true;
}

void ResumeWnd::Answer(bool resume) {
  // A second tap in the same frame as the first must not answer again.
  std::function<void(bool)> onAnswer = std::move(m_onAnswer);
  // A moved-from std::function has an unspecified value; this assignment is what makes the test
  // below fail on a later tap.
  m_onAnswer = nullptr;
  if (onAnswer) onAnswer(resume);
}
