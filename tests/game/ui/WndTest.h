// A fixture for the window tests: a fresh engine and window manager, the fixtures of ui-wnd and
// then the game's assets on the search path, and a window that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "config/DataCenter.h"
#include "engine/io/FileReader.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"
#include "ui/WndBase.h"

namespace wndtest {

// The assets as the build assembles them, the notice font included.
inline const std::string kAssets = VARNOK_TEST_ASSETS;
inline const std::string kFixtures = std::string(VARNOK_TEST_FIXTURES) + "/ui-wnd";

// A window of any type that counts its hooks and keeps the messages it receives.
class RecordingWnd : public WndBase {
 public:
  using Message = std::tuple<std::string, int, int>;

  static engine::RefPtr<RecordingWnd> create(int type, std::string layout = {}) {
    return engine::initOrNull(new RecordingWnd(type, std::move(layout)));
  }

  bool init() override { return WndBase::init(m_layout, s_nGreyAlpha); }
  int GetWndType() const override { return m_type; }
  void OnShow() override {
    WndBase::OnShow();
    ++shows;
  }
  void OnHide() override {
    WndBase::OnHide();
    ++hides;
  }
  void OnEnterScene() override { ++enters; }
  void OnMsg(const std::string& name, int a, int b) override { messages.emplace_back(name, a, b); }

  using WndBase::AddCustomEventListener;
  using WndBase::m_root;

  int shows = 0;
  int hides = 0;
  int enters = 0;
  std::vector<Message> messages;

 protected:
  RecordingWnd(int type, std::string layout) : m_type(type), m_layout(std::move(layout)) {}

 private:
  int m_type;
  std::string m_layout;
};

class WndTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileReader::shared().setSearchPaths({kFixtures, kAssets});
    UIManager::ResetForTest();
    DataCenter::ResetForTest();
  }
  void TearDown() override {
    UIManager::ResetForTest();
    DataCenter::ResetForTest();
    WndBase::SetBattleSceneHook(nullptr);
    engine::FileReader::shared().setSearchPaths({});
    EngineTest::TearDown();
  }

  static UIManager& ui() { return *UIManager::GetInstance(); }

  // The canvas's window of that type; null when none is attached.
  static WndBase* Attached(const engine::Node& canvas, int type) {
    for (const engine::RefPtr<engine::Node>& child : canvas.children()) {
      auto* wnd = dynamic_cast<WndBase*>(child.get());
      if (wnd && wnd->GetWndType() == type) return wnd;
    }
    return nullptr;
  }
};

}  // namespace wndtest
