// guide: GuidManager, the scripted lessons of the first battles. A transparent layer on top of
// a scene: it freezes the battle, shows a tip of "UI/GuidTips.csb", swallows every touch until
// one lands on a hot area of the tip, does the taught action for the player (through the HUD's
// "guidOperation" messages, a coin or a unit) and lets the battle run again. What has been
// taught is kept in the settings store, so each lesson runs until it is finished once.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

class GameScene;
class Thing;

class GuidManager : public engine::Layer {
 public:
  // Lessons; 0 while none runs.
  static constexpr int s_nPhaseNone = 0;
  static constexpr int s_nPhaseCreateUnit = 1;
  static constexpr int s_nPhasePickMoney = 2;
  static constexpr int s_nPhaseReload = 3;
  static constexpr int s_nPhaseDestroyUnit = 4;
  static constexpr int s_nPhaseSlideUnit = 5;
  // Stored step after lesson 1, after lesson 4 and after lesson 5.
  static constexpr int s_nStepCreated = 1;
  static constexpr int s_nStepDestroyed = 2;
  static constexpr int s_nStepSlid = 3;
  // Stored flags: lesson 2 and lesson 3 done.
  static constexpr int s_nFlagPickMoney = 0;
  static constexpr int s_nFlagReload = 1;
  // Tags inside a tip: arrow holders turned 90, -90, -180 and 0 degrees, and hot areas.
  static constexpr int s_nTagArrowFirst = 10000;
  static constexpr int s_nTagArrowLast = 10003;
  static constexpr int s_nTagHotArea = 10004;
  // Lesson 1 lets the first fighter fight this long before it goes on (seconds).
  static constexpr float s_fCreateUnitWait = 3.5f;
  // A coin must stay uncaught this long before lesson 2 stops the battle for it (seconds).
  static constexpr float s_fPopMoneyWait = 0.7f;
  // Half the side of the square around the coin that lesson 2 waits for (design units).
  static constexpr float s_fCoinAreaHalf = 40;
  // At least this many unlocked lines before the unit list is worth scrolling (lesson 5).
  static constexpr int s_nSlideUnitMinUnits = 5;
  // Stages that lessons 2, 3 (the first) and 4 (the second) belong to.
  static constexpr int s_nFirstStage = 0;
  static constexpr int s_nSecondStage = 1;

  // A layer with its set-up run; null when the guide is over (nothing is left to teach). The
  // caller adds it on top of its scene. The tips are built when a battle first needs them; a
  // layout that cannot be loaded then starts no lesson.
  static engine::RefPtr<GuidManager> create();
  // The guide layer set up last, until it is destroyed; null when none exists.
  static GuidManager* GetInstance();

  ~GuidManager() override;
  bool init() override;
  void onEnter() override;

  // The stored step: 0 before lesson 1, then 1, 2 and 3 (s_nStep...).
  static int GetGuidStep();
  static void SetGuidStep(int step);
  static bool GetGuidFlag(int index);
  // Sets the flag to true.
  static void SetGuidFlag(int index);
  // Step above 2 and both flags set.
  static bool IsGuidOver();
  // True while a battle scene exists and this layer belongs to it.
  bool IsGaming() const;

  // Listens to "popMoney" and "needReload" for the lessons not yet done.
  void SubEvent();
  // Hides every tip and shows the named one, whose hot areas then answer touches; an empty name
  // only hides. A name the layout lacks shows nothing and keeps the areas. The tip, or null.
  engine::Node* ShowGuidTips(const std::string& name);
  // Starts lesson 1, 4 or 5 as the battle begins; run once, a frame after the set-up.
  virtual void updateOnce(float dt);
  // Claims every touch while a lesson runs and goes on when one lands on a hot area.
  bool OnTouchBegin(const engine::Touch& touch);
  // "popMoney" (user data: the Coin) and "needReload" (user data: the Unit).
  void OnGuidEvent(const std::string& name, void* userData);

  // What the guide is doing, for the player's own checks.
  int GetPhase() const { return m_phase; }
  int GetSubStep() const { return m_subStep; }
  const std::vector<engine::Rect>& GetTouchAreas() const { return m_touchAreas; }

 protected:
  GuidManager() = default;

 private:
  // Lesson 1, one touch of each sub-step.
  void OnCreateUnitTouch(bool inArea);
  // Lesson 1 goes on after the first fighter has fought a while.
  void OnCreateUnitWaited();
  // Lesson 2 begins once its coin has lain uncaught for a while.
  void OnPopMoneyWaited();
  void StartReload(int unitID);
  // The live battle object of that id; null without a battle or when it has gone.
  Thing* TrackedThing(int id) const;
  // The end of lessons 2, 3, 4 and 5 and of lesson 1's last tip: the battle runs on.
  void EndLesson();
  bool InTouchArea(engine::Vec2 location) const;
  // Builds the tips on first use; false, reported once, when the layout cannot be loaded.
  bool HasTips();

  // Puts the battle back to x1 and pauses the battle scene's tree but this layer (and
  // `alsoRunning`, when given).
  void FreezeBattle(engine::Node* alsoRunning = nullptr);
  void ReleaseBattle();
  GameScene* BattleScene() const;
  static void SendOperation(int op);
  static void PutEvent(const std::string& key, const std::string& value);
  // An "Arrow" effect in the holder instead of its children, turned for the holder's tag.
  static void PlaceArrow(engine::Node& holder);
  // The box of a tip's child in design coordinates.
  static engine::Rect WorldBox(const engine::Node& node);

  static GuidManager* s_pInstance;

  std::vector<engine::RefPtr<engine::CustomListener>> m_listeners;
  engine::RefPtr<engine::Widget> m_tipsLayout;
  bool m_tipsUnavailable = false;
  engine::Node* m_currentTip = nullptr;
  std::vector<engine::Rect> m_touchAreas;
  int m_phase = s_nPhaseNone;
  int m_subStep = 0;
  int m_trackedCoin = 0;
  int m_trackedUnit = 0;
};
