// ui: ResumeWnd, the question at start-up when the last battle was cut short: take it up where it
// stood, or let it go. It wears the exit window's layout, with a panel titled and texts of its
// own.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "ui/WndBase.h"

class ResumeWnd : public WndBase {
 public:
  // Shown by the host before the game starts, never through the window manager.
  static constexpr int s_nWndType = 17;
  static constexpr const char* s_szPanel = "UI/ResumeWnd/panel.png";

  // `onAnswer` hears true for resume, false for letting the battle go; once, at the first answer.
  static engine::RefPtr<ResumeWnd> create(std::function<void(bool resume)> onAnswer);

  // Loads "UI/ExitWnd.csb" with its own panel picture (the exit window's when that one cannot be
  // loaded), puts the string table's "resumeQuestion", "resumeAccept" and "resumeDecline" on its
  // text and buttons, and hooks "btnConfirm" and "btnClose".
  bool init() override;
  int GetWndType() const override { return s_nWndType; }

 protected:
  explicit ResumeWnd(std::function<void(bool)> onAnswer) : m_onAnswer(std::move(onAnswer)) {}

 private:
  void Answer(bool resume);

  std::function<void(bool)> m_onAnswer;
};
