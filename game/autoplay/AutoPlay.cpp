#include "autoplay/AutoPlay.h"

#include <chrono>

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "config/ConfigRecords.h"
#include "config/DataCenter.h"
#include "engine/base/Clock.h"
#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/schedule/Scheduler.h"
#include "guide/GuidManager.h"
#include "save/EnergyManager.h"
#include "save/SaveDataCenter.h"
#include "ui/BattleWnd.h"
#include "ui/MainWnd.h"
#include "ui/UIManager.h"

namespace {

void FinishGuide() {
  GuidManager::SetGuidStep(GuidManager::s_nStepSlid);
  GuidManager::SetGuidFlag(GuidManager::s_nFlagPickMoney);
  GuidManager::SetGuidFlag(GuidManager::s_nFlagReload);
}

double SystemSeconds() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The stage map of the running menu; null while none is shown.
MainWnd* ShownMap() {
  engine::Node* canvas = UIManager::GetInstance()->GetCanvas();
  if (canvas == nullptr) return nullptr;
  for (const engine::RefPtr<engine::Node>& child : canvas->children()) {
    auto* map = dynamic_cast<MainWnd*>(child.get());
    if (map != nullptr && map->isVisible()) return map;
  }
  return nullptr;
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
  engine::Core::instance().scheduler().unscheduleUpdate(this);
  engine::Clock::setSource(nullptr);
}

bool AutoPlay::launched() {
  // Lives refill by the wall clock; a wait for one on the map moves this clock on at once.
  engine::Clock::setSource([this] { return SystemSeconds() + m_waited; });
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
  if (!m_started) {
    if (onMenu) {
      m_started = true;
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
  if (!m_battle) {
    StartFromMap();
    return;
  }
  if (core.runningScene() != m_battle.get()) return;
  // Counted in frames: a battle held still (a guide's tip nobody answers) ends all the same.
  if (m_battle->GetGameState() != GameScene::s_nStatePlaying || ++m_battleFrames > s_nFrameLimit) {
    Finish(*m_battle);
    return;
  }
  if (BattleWnd* hud = BattleWnd::FindIn(*m_battle)) m_bot->Play(*m_battle, *hud);
}

void AutoPlay::CloseEndWindows() {
  if (++m_frame > s_nStartFrames) {
    std::fprintf(stderr, "varnok: autoplay: the battle's end windows do not lead to the menu\n");
    Stop(true);
    return;
  }
  if (m_frame % BattleBot::s_nFramesPerTouch != 0) return;
  engine::Node* canvas = UIManager::GetInstance()->GetCanvas();
  // The unlock window's button first: the result window shows after it. A battle stopped by
  // the frame limit has neither and leaves through the pause window.
  for (const char* name : {"btnConfirm", "btnConfrim", "btnReturn"}) {
    const auto* button = WndBase::FindWidget<engine::Widget>(canvas, name);
    if (button == nullptr || !button->hitTest(TouchPad::Centre(*button))) continue;
    m_finger.Tap(TouchPad::Centre(*button));
    return;
  }
  if (m_battle->GetGameState() == GameScene::s_nStatePlaying) {
    engine::EventDispatcher& events = engine::Core::instance().events();
    events.dispatchKeyPressed(engine::keys::kBack);
    events.dispatchKeyReleased(engine::keys::kBack);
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
  SaveDataCenter::GetInstance()->SetSelStageIndex(stage);
  engine::RefPtr<GameScene> battle = GameScene::create();
  if (!battle) {
    std::fprintf(stderr, "varnok: stage %d has no spawn plan to play\n", stage);
    return false;
  }
  engine::Core::instance().replaceScene(battle);
  Begin(*battle);
  return true;
}

void AutoPlay::Begin(GameScene& battle) {
  m_battle = engine::RefPtr<GameScene>(&battle);
  m_battleFrames = 0;
  m_frame = 0;
  m_bot.emplace(m_plan.idle);
}

void AutoPlay::StartFromMap() {
  engine::Core& core = engine::Core::instance();
  if (auto* battle = dynamic_cast<GameScene*>(core.runningScene())) {
    Begin(*battle);
    return;
  }
  if (++m_frame > s_nMapFrames) {
    std::fprintf(stderr, "varnok: autoplay: the stage map did not start stage %d\n", m_stage);
    Stop(true);
    return;
  }
  MainWnd* map = ShownMap();
  if (map == nullptr || m_frame % BattleBot::s_nFramesPerTouch != 0) return;
  const std::vector<MainWnd::sStageBtnInfo>& stages = map->GetStageBtns();
  engine::Button* button = static_cast<size_t>(m_stage) < stages.size()
                               ? stages[static_cast<size_t>(m_stage)].btn
                               : nullptr;
  if (button == nullptr || !button->isEnabled()) {
    std::fprintf(stderr, "varnok: autoplay: stage %d is not open on the stage map\n", m_stage);
    Stop(true);
    return;
  }
  EnergyManager* energy = EnergyManager::GetInstance();
  if (energy->GetCurEnergyUnitNum() < 1) {
    // The refill step runs once a second and finds the life earned.
    m_waited += energy->GetOneUnitRefillRemainTime();
    return;
  }
  m_finger.Tap(TouchPad::Centre(*button));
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
  std::fflush(m_out);
  m_last = result;
  m_frame = 0;
  ++m_battles;
  // A run of one battle ends with its line; the others go back through the windows to the map,
  // after their last battle too.
  if (!m_plan.campaign && m_plan.battles == 1) Stop(false);
}

void AutoPlay::Next() {
  const bool won = m_last->won;
  m_last.reset();
  m_bot.reset();
  m_battle.reset();
  m_frame = 0;
  if (m_backOnMap) m_backOnMap(m_battles);
  if (!m_plan.campaign) {
    if (m_battles >= m_plan.battles) Stop(false);
    return;
  }
  if (won) {
    BuyUpgrades();
    m_attempt = 0;
    ++m_stage;
  } else if (++m_attempt >= s_nAttempts) {
    Stop(false);
    return;
  }
  if (DataCenter::GetInstance()->GetStageInfo(m_stage) == nullptr) Stop(false);
}

void AutoPlay::Stop(bool failed) {
  m_failed = failed;
  m_stopped = true;
  engine::Core::instance().end();
}
