/*
 * Plays whole battles without a person by running a small state machine once a frame. launched()
 * starts the wrapped game and then schedules Frame(), which picks its step from m_battle, m_last
 * and the running scene: wait for the menu, enter the first stage, let the bot play, close the end
 * windows, or move on. m_last separates playing from walking back: Finish() fills it and Next()
 * empties it. Stop() is the one way out, and it also records whether the run failed.
 */
#include "autoplay/AutoPlay.h"

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "engine/schedule/Scheduler.h"
#include "guide/GuidManager.h"
#include "save/SaveDataCenter.h"
#include "ui/BattleWnd.h"
#include "ui/UIManager.h"

namespace {

void FinishGuide() {
  GuidManager::SetGuidStep(GuidManager::s_nStepSlid);
  GuidManager::SetGuidFlag(GuidManager::s_nFlagPickMoney);
  GuidManager::SetGuidFlag(GuidManager::s_nFlagReload);
}

}  // namespace

std::string FormatStageResult(const sStageResult& result) {
  char line[160];
  std::snprintf(line, sizeof line, "stage %d %s stars %d time %.1f lost %d money %d items %d",
                result.stage, result.won ? "won" : "lost", result.stars,
                static_cast<double>(result.time), result.unitsLost, result.money, result.itemsUsed);
  return line;
}

AutoPlay::~AutoPlay() {
  // The scheduled callback captures `this`, so it has to be withdrawn before the object is gone.
  engine::Core::instance().scheduler().unscheduleUpdate(this);
}

bool AutoPlay::launched() {
  // The game launches first; if it refuses, nothing is scheduled and the refusal is passed on.
  if (!m_game.launched()) return false;
  engine::Core::instance().scheduler().scheduleUpdate(this, [this](float) { Frame(); });
  return true;
}

void AutoPlay::Frame() {
  engine::Core& core = engine::Core::instance();
  if (m_stopped) return;
  // Start-up has loaded the tables and the save data once the menu shows; the way back from a
  // battle's result window leads there too.
  const bool onMenu = dynamic_cast<MainScene*>(core.runningScene()) != nullptr;
  if (!m_battle) {
    if (onMenu) {
      // Reached once: Start() leaves either m_battle or m_stopped set, and both keep later frames
      // out of this branch.
      Start();
    } else if (++m_frame > s_nStartFrames) {
      std::fprintf(stderr, "varnok: autoplay: the game did not reach its menu\n");
      Stop(true);
    }
    return;
  }
  if (m_last) {
    if (onMenu) {
      Next();
    } else {
      CloseEndWindows();
    }
    return;
  }
  // Until the new battle is the running scene, the bot waits and m_battleFrames stands still.
  if (core.runningScene() != m_battle.get()) return;
  // Counted in frames: a battle held still (a guide's tip nobody answers) ends all the same.
  if (m_battle->GetGameState() != GameScene::s_nStatePlaying || ++m_battleFrames > s_nFrameLimit) {
    // At the frame limit the state is still playing, not won, so Finish() reports a loss with 0
    // stars.
    Finish(*m_battle);
    return;
  }
  if (BattleWnd* hud = BattleWnd::FindIn(*m_battle)) m_bot->Play(*m_battle, *hud);
}

void AutoPlay::CloseEndWindows() {
  // Finish() set m_frame back to 0, so each way back has its own 1800 frames; the 1801st gives up.
  if (++m_frame > s_nStartFrames) {
    std::fprintf(stderr, "varnok: autoplay: the battle's end windows do not lead to the menu\n");
    Stop(true);
    return;
  }
  if (m_frame % BattleBot::s_nFramesPerTouch != 0) return;
  engine::Node* canvas = UIManager::GetInstance()->GetCanvas();
  // The unlock window's button first: the result window shows after it.
  for (const char* name : {"btnConfirm", "btnConfrim"}) {
    const auto* button = WndBase::FindWidget<engine::Widget>(canvas, name);
    // A button that does not accept a touch at its own centre is passed over, which gives the
    // second name its turn.
    if (button == nullptr || !button->hitTest(TouchPad::Centre(*button))) continue;
    m_finger.Tap(TouchPad::Centre(*button));
    return;
  }
}

void AutoPlay::Start() {
  m_stage = m_plan.stage;
  // Checked before PrepareRoster(), so an unknown stage ends the run with the save data's progress
  // untouched.
  if (DataCenter::GetInstance()->GetStageInfo(m_stage) == nullptr) {
    std::fprintf(stderr, "varnok: there is no stage %d (see Config/StageConfig.xml)\n", m_stage);
    Stop(true);
    return;
  }
  // A player past the first battles, or one who only watches, has no lessons left.
  if (m_plan.idle || m_plan.roster != eRoster::Start) FinishGuide();
  if (!PrepareRoster(m_plan.roster, m_stage)) {
    Stop(true);
    return;
  }
  if (!EnterStage(m_stage)) Stop(true);
}

bool AutoPlay::EnterStage(int stage) {
  // create() is given no stage, so the selection has to be stored before the scene is built.
  SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
  engine::RefPtr<GameScene> battle = GameScene::create();
  if (!battle) {
    std::fprintf(stderr, "varnok: stage %d has no spawn plan to play\n", stage);
    return false;
  }
  m_battle = battle;
  m_battleFrames = 0;
  // A fresh bot for each battle: its waits and its count of used items start from zero.
  m_bot.emplace(m_plan.idle);
  engine::Core::instance().replaceScene(battle);
  return true;
}

void AutoPlay::Finish(GameScene& battle) {
  sStageResult result;
  result.stage = m_stage;
  result.won = battle.GetGameState() == GameScene::s_nStateWin;
  const sStageInfo* info = DataCenter::GetInstance()->GetStageInfo(m_stage);
  result.stars =
      result.won && info != nullptr ? GameScene::GetStars(*info, battle.GetLoseUnitNum()) : 0;
  result.time = battle.GetTime();
  result.unitsLost = battle.GetLoseUnitNum();
  result.money = battle.GetMoney();
  result.itemsUsed = m_bot->GetItemsUsed();
  std::fprintf(m_out, "%s\n", FormatStageResult(result).c_str());
  // Flushed at once, so whoever reads the output gets each result as its battle ends.
  std::fflush(m_out);
  m_last = result;
  m_frame = 0;
  ++m_battles;
  // One stage's run ends with its line; a campaign goes back through the windows.
  if (!m_plan.campaign) Stop(false);
}

void AutoPlay::Next() {
  // Read before the reset, which discards the result.
  const bool won = m_last->won;
  m_last.reset();
  if (won) {
    BuyUpgrades();
    m_attempt = 0;
    ++m_stage;
  } else if (++m_attempt >= s_nAttempts) {
    Stop(false);
    return;
  }
  // Running out of stages after a win is a campaign's normal end, so it does not count as a
  // failure.
  if (DataCenter::GetInstance()->GetStageInfo(m_stage) == nullptr) {
    Stop(false);
  } else if (!EnterStage(m_stage)) {
    Stop(true);
  }
}

void AutoPlay::Stop(bool failed) {
  m_failed = failed;
  m_stopped = true;
  engine::Core::instance().end();
}
