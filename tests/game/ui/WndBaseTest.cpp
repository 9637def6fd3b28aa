/*
 * Checks the base that windows share: a dimming layer as first child, an optional layout as
 * second, name lookup, event listeners tied to the window's life, and showing and hiding. The
 * first group uses a recording window directly, without the manager. The second builds a small
 * battle tree and shows windows through the manager, to check which types pause the battle. That
 * pause depends on a hook that returns the battle scene, and it takes effect when that scene is
 * the one running.
 */
#include "ui/WndBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/ui/WndTest.h"
#include "ui/PauseWnd.h"

namespace {

using wndtest::RecordingWnd;

class WndBaseTest : public wndtest::WndTest {};

TEST_F(WndBaseTest, InitPutsAHiddenDimmingLayerFirstAndTheScreenSizedLayoutNext) {
  engine::RefPtr<RecordingWnd> wnd = RecordingWnd::create(2, "UI/Placed.csb");
  ASSERT_TRUE(wnd);
  // A window starts with id 0; the manager's numbering begins at 1, so 0 means not numbered yet.
  EXPECT_EQ(wnd->GetWndID(), 0);
  EXPECT_EQ(wnd->GetWndType(), 2);
  const std::vector<engine::RefPtr<engine::Node>> children = wnd->children();
  ASSERT_EQ(children.size(), 2u);

  auto* grey = dynamic_cast<engine::LayerColor*>(children[0].get());
  ASSERT_NE(grey, nullptr);
  EXPECT_FALSE(grey->isVisible());
  EXPECT_FALSE(wnd->IsGreyLayerVisible());
  EXPECT_EQ(grey->contentSize(), engine::Size(WndBase::s_fGreySize, WndBase::s_fGreySize));
  EXPECT_EQ(grey->position(), engine::Vec2(0, 0));
  const engine::Color3B black{0, 0, 0};
  EXPECT_EQ(grey->color(), black);
  EXPECT_EQ(grey->opacity(), WndBase::s_nGreyAlpha);

  ASSERT_EQ(children[1].get(), wnd->m_root.get());
  EXPECT_EQ(wnd->m_root->name(), "root");
  const engine::Size screen = engine::Core::instance().visibleSize();
  EXPECT_EQ(wnd->m_root->contentSize(), screen);
  engine::Node* centre = WndBase::GetWidgetByName(wnd.get(), "centre");
  ASSERT_NE(centre, nullptr);
  // The layout is arranged anew for the screen size, not merely resized: on a screen of 800 by 480
  // this widget would stand at 400, 240.
  EXPECT_EQ(centre->position(), engine::Vec2(screen.width / 2, screen.height / 2));
}

TEST_F(WndBaseTest, AnUnloadableLayoutGivesAnEmptyScreenSizedRoot) {
  // A file that is absent and one that cannot be read end the same way: the window is still
  // created and m_root is set, so code that uses the root finds an empty one instead of null.
  for (const char* layout : {"UI/Missing.csb", "UI/Broken.csb"}) {
    SCOPED_TRACE(layout);
    engine::RefPtr<RecordingWnd> wnd = RecordingWnd::create(2, layout);
    ASSERT_TRUE(wnd);
    ASSERT_EQ(wnd->childCount(), 2u);
    ASSERT_TRUE(wnd->m_root);
    EXPECT_EQ(wnd->m_root->childCount(), 0u);
    EXPECT_EQ(wnd->m_root->contentSize(), engine::Core::instance().visibleSize());
  }
}

TEST_F(WndBaseTest, AnEmptyLayoutPathGivesOnlyTheDimmingLayer) {
  engine::RefPtr<RecordingWnd> wnd = RecordingWnd::create(2);
  ASSERT_TRUE(wnd);
  EXPECT_EQ(wnd->childCount(), 1u);
  // Unlike a failed load, having no layout leaves m_root null, so code shared by windows has to
  // allow for that.
  EXPECT_FALSE(wnd->m_root);
}

TEST_F(WndBaseTest, TheDimmingLayerFollowsOnlyChangesOfTheFlag) {
  engine::RefPtr<RecordingWnd> wnd = RecordingWnd::create(2);
  ASSERT_TRUE(wnd);
  // A borrowed pointer to the dimming layer, valid as long as wnd holds its children.
  engine::Node* grey = wnd->children()[0].get();
  wnd->SetGreyLayerVisible(true);
  EXPECT_TRUE(grey->isVisible());
  EXPECT_TRUE(wnd->IsGreyLayerVisible());
  // The same value again leaves the layer alone, even when someone else changed it.
  grey->setVisible(false);
  wnd->SetGreyLayerVisible(true);
  EXPECT_FALSE(grey->isVisible());
  // Clearing the flag makes the next true a change again, which is what brings the layer back.
  wnd->SetGreyLayerVisible(false);
  EXPECT_FALSE(wnd->IsGreyLayerVisible());
  wnd->SetGreyLayerVisible(true);
  EXPECT_TRUE(grey->isVisible());
}

TEST_F(WndBaseTest, ShowAndHideOnlyChangeVisibility) {
  engine::RefPtr<RecordingWnd> wnd = RecordingWnd::create(2);
  ASSERT_TRUE(wnd);
  scene_->addChild(wnd);
  wnd->OnHide();
  EXPECT_FALSE(wnd->isVisible());
  // Hiding does not detach the window, so a later show needs no new parent.
  EXPECT_EQ(wnd->parent(), scene_.get());
  wnd->OnShow();
  EXPECT_TRUE(wnd->isVisible());
}

engine::RefPtr<engine::Node> Named(const std::string& name, int zOrder = 0) {
  engine::RefPtr<engine::Node> node = engine::Node::create();
  node->setName(name);
  node->setLocalZOrder(zOrder);
  return node;
}

TEST_F(WndBaseTest, GetWidgetByNameSearchesDepthFirstInChildOrderRootFirst) {
  // root "panel"
  //   "late" (z 1, added first)  -> "label"
  //   "early" (z 0)              -> "deep" -> "label"
  //   "label"
  engine::RefPtr<engine::Node> root = Named("panel");
  engine::RefPtr<engine::Node> late = Named("late", 1);
  engine::RefPtr<engine::Node> lateLabel = Named("label");
  late->addChild(lateLabel);
  // Added first but with order 1, so the children end up as early, label, late. The search for
  // "label" therefore goes down through early and deep before it looks at the shallow label.
  root->addChild(late, 1);
  engine::RefPtr<engine::Node> early = Named("early");
  engine::RefPtr<engine::Node> deep = Named("deep");
  engine::RefPtr<engine::Node> deepLabel = Named("label");
  deep->addChild(deepLabel);
  early->addChild(deep);
  root->addChild(early);
  engine::RefPtr<engine::Node> shallowLabel = Named("label");
  root->addChild(shallowLabel);

  struct Case {
    engine::Node* root;
    const char* name;
    engine::Node* found;
  };
  // The root itself can be the match, and a start at "late" stays within that subtree. A missing
  // name, an empty name and a null root give null.
  const Case cases[] = {
      {root.get(), "panel", root.get()},
      {root.get(), "label", deepLabel.get()},
      {late.get(), "label", lateLabel.get()},
      {root.get(), "deep", deep.get()},
      {root.get(), "missing", nullptr},
      {root.get(), "", nullptr},
      {nullptr, "label", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WndBase::GetWidgetByName(c.root, c.name), c.found);
  }
}

TEST_F(WndBaseTest, ListenersHearWhileDetachedAndGoWithTheWindow) {
  engine::RefPtr<RecordingWnd> wnd = RecordingWnd::create(2);
  ASSERT_TRUE(wnd);
  int heard = 0;
  // The window has no parent here, so hearing the event shows that listening does not depend on
  // being in a scene.
  wnd->AddCustomEventListener("EVENT_GLOBALDATA_CHANGE", [&heard](void*) { ++heard; });
  engine::EventDispatcher& events = engine::Core::instance().events();
  events.dispatchCustomEvent("EVENT_GLOBALDATA_CHANGE");
  EXPECT_EQ(heard, 1);
  // Drops the last reference. The listener must go with the window, because its callback holds a
  // reference to a local of the creator and would otherwise still count.
  wnd.reset();
  events.dispatchCustomEvent("EVENT_GLOBALDATA_CHANGE");
  EXPECT_EQ(heard, 1);
}

// The battle scene's tree: a main layer with a unit, and the UI layer that is the canvas.
class ModalWndTest : public wndtest::WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    main_ = engine::Layer::create();
    unit_ = engine::Node::create();
    main_->addChild(unit_);
    scene_->addChild(main_);
    canvas_ = engine::Layer::create();
    scene_->addChild(canvas_);
    ui().SetCanvas(canvas_.get());
  }

  // Not the opposite of BattleRunning: both ask about the four nodes together, so a tree that is
  // only partly paused fails both checks.
  bool BattlePaused() const {
    return scene_->isPaused() && main_->isPaused() && unit_->isPaused() && canvas_->isPaused();
  }
  bool BattleRunning() const {
    return !scene_->isPaused() && !main_->isPaused() && !unit_->isPaused() && !canvas_->isPaused();
  }

  engine::RefPtr<engine::Layer> main_;
  engine::RefPtr<engine::Node> unit_;
  engine::RefPtr<engine::Layer> canvas_;
};

TEST_F(ModalWndTest, WindowsOverABattleHoldItWhileShown) {
  engine::Scene* battle = scene_.get();
  // Tells windows which scene is the battle. It returns the fixture's running scene, so showing a
  // window of a holding type pauses it.
  WndBase::SetBattleSceneHook([battle]() -> engine::Node* { return battle; });
  for (const int type : {2, 3, 6}) {
    SCOPED_TRACE(type);
    ASSERT_GT(ui().ShowWndByType(type), 0);
    EXPECT_TRUE(BattlePaused());
    WndBase* wnd = Attached(*canvas_, type);
    ASSERT_NE(wnd, nullptr);
    // The window sits on the paused canvas but must itself keep running, and so must its layout at
    // child 1, or it could not respond while the battle is held.
    EXPECT_FALSE(wnd->isPaused());
    EXPECT_FALSE(wnd->children()[1]->isPaused());
    // A few frames must not wake the battle while the window stays up.
    step(3);
    EXPECT_TRUE(BattlePaused());
    ui().HideWndByType(type);
    if (type == 6) {
      // The unlock notice hands over to the result window, which holds the battle in its turn.
      EXPECT_TRUE(ui().IsWndVisible(3));
      EXPECT_TRUE(BattlePaused());
      // For type 6 the battle resumes after this second hide, not after the first, so the common
      // checks below apply to it as well.
      ui().HideWndByType(3);
    }
    EXPECT_TRUE(BattleRunning());
    EXPECT_FALSE(wnd->IsGreyLayerVisible());
  }
  // These types leave the battle running and do not dim it. They stay shown side by side, since
  // nothing in the loop hides them.
  for (const int type : {0, 1, 4, 5, 13, 15}) {
    SCOPED_TRACE(type);
    ASSERT_GT(ui().ShowWndByType(type), 0);
    EXPECT_TRUE(BattleRunning());
    EXPECT_FALSE(Attached(*canvas_, type)->IsGreyLayerVisible());
  }
}

TEST_F(ModalWndTest, OnlyTheRunningBattleSceneIsHeld) {
  engine::RefPtr<engine::Scene> elsewhere = engine::Scene::create();
  struct Case {
    const char* what;
    std::function<engine::Node*()> hook;
  };
  // Three ways of having no battle to hold: an empty hook, a hook that returns null, and one that
  // returns a scene the core is not running.
  const Case cases[] = {
      {"no hook", nullptr},
      {"no battle", []() -> engine::Node* { return nullptr; }},
      {"a battle scene that is not running",
       [&elsewhere]() -> engine::Node* { return elsewhere.get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WndBase::SetBattleSceneHook(c.hook);
    // The window must still open with a valid id when there is nothing to pause.
    ASSERT_GT(ui().ShowWndByType(PauseWnd::s_nWndType), 0);
    EXPECT_TRUE(BattleRunning());
    ui().HideWndByType(PauseWnd::s_nWndType);
    // Hiding must cope as well with a show that paused nothing, and leave the scene running.
    EXPECT_TRUE(BattleRunning());
  }
}

}  // namespace
