/*
 * Drives the window manager through preloading, showing, hiding, messaging and floating notices,
 * and checks the result on the nodes of a live scene. The fixture attaches a canvas layer to the
 * scene but does not hand it to the manager, so a test decides for itself when SetCanvas happens
 * and can check what goes on before it. Windows come from two sources: real ones the manager
 * creates by type, and recording ones a test attaches by hand to count calls and messages. The
 * manager numbers its own windows from 1 in order of creation, so the literal ids expected in a
 * test depend on the order of its earlier preloads and shows.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "config/DataCenter.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LayoutLoader.h"
#include "game/ui/WndTest.h"
#include "ui/BattleWnd.h"
#include "ui/UnitWnd.h"

namespace {

using wndtest::RecordingWnd;

class UIManagerTest : public wndtest::WndTest {
 protected:
  void SetUp() override {
    // The base goes first because it provides scene_, which the new layer is attached to.
    WndTest::SetUp();
    canvas_ = engine::Layer::create();
    scene_->addChild(canvas_);
  }

  // A reference beside the scene's own, so taking the layer off its parent does not destroy it
  // until this is reset too.
  engine::RefPtr<engine::Layer> canvas_;
};

struct WndKind {
  int type;
  const char* name;
};
// Kept in ascending type order, since ids are expected to count up along this table. The name
// serves both as the layout's file name under UI/ and as the name of its root widget.
constexpr WndKind kWnds[] = {
    {0, "BattleWnd"},  {1, "MainWnd"},  {2, "PauseWnd"},      {3, "ResultWnd"},
    {4, "UnitWnd"},    {5, "ItemWnd"},  {6, "UnlockUnitWnd"}, {7, "SettingsWnd"},
    {8, "AlmanacWnd"}, {13, "ExitWnd"}, {15, "AdWnd"},
};

TEST_F(UIManagerTest, PreloadOfEveryTypeGivesEachWindowItsIdInTypeOrder) {
  // The range also covers 9 to 12 and 14, which have no window and must not use up an id: type 8
  // gets id 9 and type 13 gets 10.
  for (int type = 0; type <= 15; ++type) ui().PreloadWnd(type);
  // Neither attached nor shown yet.
  EXPECT_EQ(canvas_->childCount(), 0u);
  for (const WndKind& kind : kWnds) EXPECT_FALSE(ui().IsWndVisible(kind.type));

  ui().SetCanvas(canvas_.get());
  int id = 0;
  for (const WndKind& kind : kWnds) {
    SCOPED_TRACE(kind.name);
    // The id returned is the one given at preload, so showing a window must not make another.
    EXPECT_EQ(ui().ShowWndByType(kind.type), ++id);
    WndBase* wnd = Attached(*canvas_, kind.type);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetWndID(), id);
    // Each window carries its own layout, whose root is named after it.
    EXPECT_NE(WndBase::GetWidgetByName(wnd, kind.name), nullptr);
  }
  EXPECT_EQ(canvas_->childCount(), std::size(kWnds));
  for (const int none : {9, 10, 11, 12, 14, 16, -1}) {
    EXPECT_EQ(ui().ShowWndByType(none), -1) << none;
  }
  // A second preload keeps the one window of each type.
  ui().PreloadWnd(0);
  engine::RefPtr<engine::Layer> next = engine::Layer::create();
  scene_->addChild(next);
  ui().SetCanvas(next.get());
  // A replacement made by the second preload would have had id 12. Getting 1 back, with the old
  // canvas no longer holding the window, shows that the same window moved over.
  EXPECT_EQ(ui().ShowWndByType(0), 1);
  EXPECT_EQ(Attached(*canvas_, 0), nullptr);
}

TEST_F(UIManagerTest, TheShippedLayoutsLoad) {
  engine::FileReader::shared().setSearchPaths({wndtest::kAssets});
  for (const WndKind& kind : kWnds) {
    const std::string file = std::string("UI/") + kind.name + ".csb";
    engine::RefPtr<engine::Widget> root = engine::LayoutLoader::load(file);
    ASSERT_TRUE(root) << file;
    EXPECT_EQ(root->name(), kind.name);
  }
}

// Start-up makes every window, but a window's pictures are decoded only when it is first shown;
// the battle HUD's first show brings those of the windows that open over a battle with it.
TEST_F(UIManagerTest, APreloadedWindowDecodesItsPicturesAtItsFirstShow) {
  engine::FileReader::shared().setSearchPaths({wndtest::kAssets});
  engine::TextureCache& textures = engine::TextureCache::shared();
  // The cache is shared by the whole process, so pictures decoded by an earlier test would spoil
  // the checks below.
  textures.removeAll();
  for (int type = 0; type <= 15; ++type) ui().PreloadWnd(type);
  // A picture can be in the cache with its size known and no pixels yet, so presence alone does
  // not count as decoded.
  const auto decoded = [&textures](const char* file) {
    const engine::Texture* texture = textures.get(file);
    return texture != nullptr && texture->hasPixels();
  };
  const char* const unitPanel = "UI/UnitWnd/panel.png";
  const char* const overBattle[] = {"UI/PauseWnd/panel.png", "UI/ResultWnd/panel.png",
                                    "UI/UnlockUnitWnd/panel.png", "UI/BattleWnd/card.png"};
  // Preloading already registers the picture, which lets the layout be measured before anything is
  // decoded. The assert also guards the dereference that follows.
  ASSERT_NE(textures.get(unitPanel), nullptr);
  EXPECT_EQ(textures.get(unitPanel)->size(), engine::Size(700, 450)) << "sized from its file";
  for (const char* file : {unitPanel, "UI/ItemWnd/panel.png", overBattle[0], overBattle[3]}) {
    EXPECT_FALSE(decoded(file)) << file;
  }

  ui().SetCanvas(canvas_.get());
  ui().ShowWndByType(UnitWnd::s_nWndType);
  EXPECT_TRUE(decoded(unitPanel));
  ASSERT_NE(Attached(*canvas_, UnitWnd::s_nWndType), nullptr);
  // The list of pictures still to decode is used up by the first show.
  EXPECT_TRUE(Attached(*canvas_, UnitWnd::s_nWndType)->GetPendingArt().empty());
  EXPECT_FALSE(decoded("UI/ItemWnd/panel.png"));
  ui().ShowWndByType(BattleWnd::s_nWndType);
  for (const char* file : overBattle) EXPECT_TRUE(decoded(file)) << file;
  EXPECT_FALSE(decoded("UI/ItemWnd/panel.png")) << "not shown yet";
  textures.removeAll();
}

TEST_F(UIManagerTest, ShowingAShownWindowShowsItAgainUnderTheSameId) {
  ui().SetCanvas(canvas_.get());
  const int id = ui().ShowWndByType(UnitWnd::s_nWndType);
  ASSERT_EQ(id, 1);
  WndBase* wnd = Attached(*canvas_, UnitWnd::s_nWndType);
  ASSERT_NE(wnd, nullptr);
  EXPECT_TRUE(ui().IsWndVisible(UnitWnd::s_nWndType));
  // Hidden behind the manager's back, so the next show has to make the window visible again and
  // not take it for shown already.
  wnd->setVisible(false);
  EXPECT_EQ(ui().ShowWndByType(UnitWnd::s_nWndType), id);
  EXPECT_TRUE(wnd->isVisible());
  EXPECT_EQ(canvas_->childCount(), 1u);

  // Windows already on the canvas are shown without the manager making its own.
  engine::RefPtr<RecordingWnd> first = RecordingWnd::create(1);
  engine::RefPtr<RecordingWnd> second = RecordingWnd::create(1);
  first->SetWndID(41);
  second->SetWndID(42);
  canvas_->addChild(first);
  canvas_->addChild(second);
  // Both windows of the type are shown, but the id returned is that of the first child, 41.
  EXPECT_EQ(ui().ShowWndByType(1), 41);
  EXPECT_EQ(ui().ShowWndByType(1), 41);
  EXPECT_EQ(first->shows, 2);
  EXPECT_EQ(second->shows, 2);
  EXPECT_EQ(first->enters, 0);
  // Visibility is asked of the manager's own window of the type. It has made none here, so the two
  // on the canvas do not count.
  EXPECT_FALSE(ui().IsWndVisible(1));
}

TEST_F(UIManagerTest, ACachedWindowMovesToTheNewCanvasWithItsFields) {
  ui().SetCanvas(canvas_.get());
  const int id = ui().ShowWndByType(UnitWnd::s_nWndType);
  WndBase* wnd = Attached(*canvas_, UnitWnd::s_nWndType);
  ASSERT_NE(wnd, nullptr);
  // The grey layer and the odd position are marks that a freshly made window would not carry.
  wnd->SetGreyLayerVisible(true);
  wnd->setPosition(12, 34);
  ui().HideWndByType(UnitWnd::s_nWndType);

  engine::RefPtr<engine::Scene> next = engine::Scene::create();
  engine::Core::instance().replaceScene(next);
  ui().SetCanvas(next.get());
  step();
  EXPECT_FALSE(ui().IsWndVisible(UnitWnd::s_nWndType));
  EXPECT_EQ(ui().ShowWndByType(UnitWnd::s_nWndType), id);
  // The old layer can still be examined after its scene is replaced because the fixture holds a
  // reference to it.
  EXPECT_EQ(canvas_->childCount(), 0u);
  EXPECT_EQ(wnd->parent(), next.get());
  EXPECT_TRUE(wnd->isRunning());
  EXPECT_TRUE(wnd->isVisible());
  EXPECT_TRUE(wnd->IsGreyLayerVisible());
  EXPECT_EQ(wnd->position(), engine::Vec2(12, 34));
  EXPECT_EQ(wnd->GetWndID(), id);
}

TEST_F(UIManagerTest, MessagesReachOnlyWindowsOfTheTypeOnTheCanvas) {
  engine::RefPtr<engine::Layer> other = engine::Layer::create();
  scene_->addChild(other);
  // Each recorder varies one condition: on the canvas, hidden on it, of another type, under a
  // sibling layer, and without a parent.
  engine::RefPtr<RecordingWnd> shown = RecordingWnd::create(6);
  engine::RefPtr<RecordingWnd> hidden = RecordingWnd::create(6);
  engine::RefPtr<RecordingWnd> otherType = RecordingWnd::create(0);
  engine::RefPtr<RecordingWnd> elsewhere = RecordingWnd::create(6);
  engine::RefPtr<RecordingWnd> detached = RecordingWnd::create(6);
  canvas_->addChild(shown);
  canvas_->addChild(hidden);
  hidden->OnHide();
  canvas_->addChild(otherType);
  other->addChild(elsewhere);

  // Sent before there is a canvas, this message is dropped and not queued: three are sent in this
  // test, but two are expected.
  ui().OnMsgByType(6, "", 2001, 0);
  EXPECT_TRUE(shown->messages.empty());
  ui().SetCanvas(canvas_.get());
  ui().OnMsgByType(6, "", 2001, 0);
  ui().OnMsgByType(6, "guidOperation", 3, 4);
  const std::vector<RecordingWnd::Message> expected = {{"", 2001, 0}, {"guidOperation", 3, 4}};
  EXPECT_EQ(shown->messages, expected);
  EXPECT_EQ(hidden->messages, expected);
  EXPECT_TRUE(otherType->messages.empty());
  EXPECT_TRUE(elsewhere->messages.empty());
  EXPECT_TRUE(detached->messages.empty());
}

TEST_F(UIManagerTest, IsWndVisibleNeedsACreatedVisibleAttachedWindow) {
  ui().SetCanvas(canvas_.get());
  // Never created.
  EXPECT_FALSE(ui().IsWndVisible(2));
  // Hidden.
  ASSERT_EQ(ui().ShowWndByType(2), 1);
  EXPECT_TRUE(ui().IsWndVisible(2));
  ui().HideWndByType(2);
  EXPECT_FALSE(ui().IsWndVisible(2));
  // Visible without a parent: its canvas went with its scene.
  ASSERT_EQ(ui().ShowWndByType(2), 1);
  // The canvas is switched before the old layer goes, so the false result below comes from the
  // window's missing parent and not from a missing canvas.
  ui().SetCanvas(scene_.get());
  canvas_->removeFromParent();
  canvas_.reset();
  EXPECT_FALSE(ui().IsWndVisible(2));
  // And a type without a window.
  EXPECT_FALSE(ui().IsWndVisible(7));
}

TEST_F(UIManagerTest, HideWndByIDHidesTheFirstAttachedWindowWithThatId) {
  ui().SetCanvas(canvas_.get());
  ASSERT_EQ(ui().ShowWndByType(0), 1);
  ASSERT_EQ(ui().ShowWndByType(1), 2);
  // Shares id 2 with the window of type 1 but comes later among the children, so it must be left
  // alone.
  engine::RefPtr<RecordingWnd> twin = RecordingWnd::create(4);
  twin->SetWndID(2);
  canvas_->addChild(twin);
  engine::RefPtr<RecordingWnd> elsewhere = RecordingWnd::create(5);
  elsewhere->SetWndID(3);
  scene_->addChild(elsewhere);

  // Id 3 does exist, but on a child of the scene outside the canvas; the other ids belong to no
  // window.
  for (const int unknown : {0, 3, 99, -1}) ui().HideWndByID(unknown);
  EXPECT_TRUE(ui().IsWndVisible(0));
  EXPECT_TRUE(ui().IsWndVisible(1));
  EXPECT_EQ(twin->hides, 0);
  EXPECT_EQ(elsewhere->hides, 0);

  ui().HideWndByID(2);
  EXPECT_TRUE(ui().IsWndVisible(0));
  EXPECT_FALSE(ui().IsWndVisible(1));
  EXPECT_EQ(twin->hides, 0);
  // Hiding keeps the window attached.
  EXPECT_EQ(Attached(*canvas_, 1)->parent(), canvas_.get());
}

TEST_F(UIManagerTest, WithoutACanvasNothingIsShownHiddenOrSent) {
  ui().PreloadWnd(2);
  EXPECT_EQ(ui().ShowWndByType(2), -1);
  EXPECT_EQ(ui().ShowWndByType(3), -1);
  ui().HideWndByType(2);
  ui().HideWndByID(1);
  ui().OnMsgByType(2, "", 1, 0);
  ui().FloatMessage("moneyEnough");
  // The one child is the canvas itself; a window or notice put straight on the scene would raise
  // the count.
  EXPECT_EQ(scene_->childCount(), 1u);
  EXPECT_EQ(canvas_->childCount(), 0u);
  // The window created on the first show takes the next id.
  ui().SetCanvas(canvas_.get());
  EXPECT_EQ(ui().ShowWndByType(3), 2);
  // Type 2 keeps the id from its preload, although its earlier show returned -1.
  EXPECT_EQ(ui().ShowWndByType(2), 1);
}

// The notices on the canvas, in the order they were added.
std::vector<engine::Label*> Notices(const engine::Node& canvas) {
  // Looks at direct children only, so labels inside windows are not taken for notices. The
  // pointers own nothing: a caller that steps frames must hold its own reference, as a notice
  // leaves the canvas by itself.
  std::vector<engine::Label*> labels;
  for (const engine::RefPtr<engine::Node>& child : canvas.children()) {
    if (auto* label = dynamic_cast<engine::Label*>(child.get())) labels.push_back(label);
  }
  return labels;
}

class FloatMessageTest : public UIManagerTest {
 protected:
  void SetUp() override {
    UIManagerTest::SetUp();
    // Notices look their text up by key, so the string table has to be loaded before the first
    // one.
    ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig());
    ui().SetCanvas(canvas_.get());
  }
};

TEST_F(FloatMessageTest, ShowsTheKeysTextInGreenWithABlackOutline) {
  ui().FloatMessage("moneyEnough");
  // An unknown key still adds a notice, with empty text.
  ui().FloatMessage("noSuchKey");
  const std::vector<engine::Label*> notices = Notices(*canvas_);
  ASSERT_EQ(notices.size(), 2u);
  const float centre = engine::Core::instance().visibleSize().width / 2;
  const engine::Color4B green{0, 255, 0, 255};
  for (engine::Label* notice : notices) {
    EXPECT_EQ(notice->fontFile(), "simhei.ttf");
    EXPECT_EQ(notice->fontSize(), 20);
    EXPECT_EQ(notice->textColor(), green);
    EXPECT_EQ(notice->outlineWidth(), 2);
    EXPECT_EQ(notice->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(notice->position(), engine::Vec2(centre, UIManager::s_fFloatStartY));
  }
  EXPECT_EQ(notices[0]->string(), "Not enough money");
  EXPECT_EQ(notices[1]->string(), "");
}

TEST_F(FloatMessageTest, WaitsRisesFadesAndGoes) {
  ui().FloatMessage("cooldown");
  // Keeps the label alive after it has left the canvas, so that its parent can still be read at
  // the end.
  engine::RefPtr<engine::Label> notice(Notices(*canvas_).at(0));
  const float centre = engine::Core::instance().visibleSize().width / 2;
  step(47);  // 0.78 s
  EXPECT_EQ(notice->position().y, UIManager::s_fFloatStartY);
  step(30);  // 1.28 s, near the end of an ease-in rise
  EXPECT_GT(notice->position().y, 190);
  EXPECT_LT(notice->position().y, UIManager::s_fFloatEndY);
  // Still fully opaque while rising: the fade waits until the rise is over.
  EXPECT_EQ(notice->opacity(), 255);
  step(9);  // 1.43 s: fading
  EXPECT_EQ(notice->position(), engine::Vec2(centre, UIManager::s_fFloatEndY));
  EXPECT_LT(notice->opacity(), 255);
  EXPECT_GT(notice->opacity(), 0);
  step(12);  // 1.63 s
  EXPECT_EQ(notice->parent(), nullptr);
  EXPECT_TRUE(Notices(*canvas_).empty());
}

TEST_F(FloatMessageTest, NoticesWithinTheWaitOverlapAndRiseSeparately) {
  ui().FloatMessage("moneyEnough");
  step(30);  // 0.5 s
  ui().FloatMessage("cooldown");
  const std::vector<engine::Label*> notices = Notices(*canvas_);
  ASSERT_EQ(notices.size(), 2u);
  engine::RefPtr<engine::Label> first(notices[0]);
  engine::RefPtr<engine::Label> second(notices[1]);
  // A new notice starts at the same place even while an older one is still waiting there.
  EXPECT_EQ(first->position(), second->position());

  step(30);  // first 1.0 s old, second 0.5 s
  EXPECT_GT(first->position().y, UIManager::s_fFloatStartY);
  EXPECT_EQ(second->position().y, UIManager::s_fFloatStartY);
  // The ages are now 84 and 54 frames, so one notice has finished its rise while the other is
  // partway, each on its own clock.
  step(24);  // first gone past its rise, second rising
  EXPECT_EQ(first->position().y, UIManager::s_fFloatEndY);
  EXPECT_GT(second->position().y, UIManager::s_fFloatStartY);
  EXPECT_LT(second->position().y, UIManager::s_fFloatEndY);
  step(24);  // first gone, second fading
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(second->parent(), canvas_.get());
  // The second is now 108 frames old, the age at which the first was found gone.
  step(30);
  EXPECT_TRUE(Notices(*canvas_).empty());
}

}  // namespace
