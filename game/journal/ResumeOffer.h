// journal: ResumeOffer, the scene a host runs before the game starts when it finds the journal of
// a run that was killed mid-battle: the logo's background under the resume window, until the
// player answers.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "ui/ResumeWnd.h"

class ResumeOffer : public engine::Scene {
 public:
  enum class eAnswer { None, Resume, Decline };

  // Null when the scene or its window cannot be made.
  static engine::RefPtr<ResumeOffer> create();

  // Reads the string table (the only configuration the window needs; the game's start-up reads
  // it again with the rest), then adds the background and the window.
  bool init() override;

  eAnswer GetAnswer() const { return m_answer; }
  // Non-owning; null before init.
  ResumeWnd* GetWnd() const { return m_wnd; }

 protected:
  ResumeOffer() = default;

 private:
  ResumeWnd* m_wnd = nullptr;
  eAnswer m_answer = eAnswer::None;
};
