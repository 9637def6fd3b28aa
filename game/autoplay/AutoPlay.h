// autoplay: AutoPlay, the built-in player: it drives the game's application, enters its first
// stage as the stage shortcut does, lets a BattleBot play each battle through touches, goes back
// through the end of battle windows and starts every later battle by a touch on the stage map,
// writes one result line per battle on stdout and, in a campaign, spends the gold won between
// battles.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/GameScene.h"
#include "autoplay/BattleBot.h"
#include "autoplay/Shopping.h"
#include "engine/base/Ref.h"
#include "engine/core/Application.h"

struct sAutoPlayPlan {
  int stage = 0;          // the stage played, or the campaign's first
  bool campaign = false;  // every stage from `stage` on, in order
  eRoster roster = eRoster::Start;
  bool idle = false;  // the bot never touches anything
  int battles = 1;    // without a campaign: battles of `stage` in a row
};

// What one battle came to, as its result line tells it.
struct sStageResult {
  int stage = 0;
  bool won = false;
  int stars = 0;  // 0 for a lost battle
  float time = 0.0f;
  int unitsLost = 0;
  int money = 0;
  int itemsUsed = 0;
};

// "stage 3 won stars 2 time 84.5 lost 1 money 120 items 0"
std::string FormatStageResult(const sStageResult& result);

class AutoPlay : public engine::Application {
 public:
  // A battle not over after this many frames (20 minutes) counts as lost.
  static constexpr int s_nFrameLimit = 20 * 60 * 60;
  // Frames that start-up, or the way back from a battle, may take to reach the menu.
  static constexpr int s_nStartFrames = 1800;
  // A campaign gives up after losing one stage this many times in a row.
  static constexpr int s_nAttempts = 3;
  // Frames the stage map may take to start the next battle, waits for lives included.
  static constexpr int s_nMapFrames = 600;

  // `game` must outlive the built-in player; result lines go to `out`.
  AutoPlay(engine::Application& game, sAutoPlayPlan plan, std::FILE* out = stdout)
      : m_game(game), m_plan(plan), m_out(out) {}
  AutoPlay(engine::Application&&, sAutoPlayPlan, std::FILE* = stdout) = delete;
  ~AutoPlay() override;

  bool launched() override;
  void enteredBackground() override { m_game.enteredBackground(); }
  void enteredForeground() override { m_game.enteredForeground(); }

  // True when a stage could not be entered or the roster not set up; the reason is on stderr
  // and the loop ended.
  bool failed() const { return m_failed; }
  // The battles played so far.
  int GetBattlesPlayed() const { return m_battles; }
  // Called with the number of battles played each time the run is back on the stage map after a
  // battle, once that battle's scene is let go.
  void SetBackOnMapHook(std::function<void(int battles)> hook) { m_backOnMap = std::move(hook); }

 private:
  void Frame();
  void Start();
  bool EnterStage(int stage);
  // On the stage map between battles: waits out a refill when no life is left, then touches
  // the stage's button; the battle that touch starts becomes the one played.
  void StartFromMap();
  void Begin(GameScene& battle);
  // Writes the battle's result line.
  void Finish(GameScene& battle);
  // Taps the end of battle windows' buttons, the way back to the menu.
  void CloseEndWindows();
  // Back on the menu: the next battle, or the end of the run.
  void Next();
  void Stop(bool failed);

  engine::Application& m_game;
  sAutoPlayPlan m_plan;
  std::FILE* m_out;
  engine::RefPtr<GameScene> m_battle;
  std::optional<BattleBot> m_bot;
  int m_stage = 0;
  int m_attempt = 0;
  int m_frame = 0;
  int m_battleFrames = 0;
  TouchPad m_finger;
  int m_battles = 0;
  bool m_failed = false;
  bool m_stopped = false;
  // The battle just finished, until the way back reaches the menu.
  std::optional<sStageResult> m_last;
  bool m_started = false;
  // Seconds the run's clock is ahead of the system's: the refills waited out on the map.
  double m_waited = 0;
  std::function<void(int)> m_backOnMap;
};
