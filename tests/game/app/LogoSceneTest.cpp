/*
 * Runs the start-up from the logo to the menu and checks what each frame has done by then. The
 * first frame shows the logo, the second runs the load step, and the menu takes over in that same
 * frame; the frame counts given to Launch() and Step() rest on this. Search paths, the Java side
 * and the settings are shared state, so they have to be in place before a logo is created or
 * launched. A failed configuration must stop everything after it, while a missing resource list
 * must not.
 */
#include "app/LogoScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "bridge/ADManager.h"
#include "bridge/ActivityBridge.h"
#include "bridge/HttpManager.h"
#include "engine/bridge/DesktopJavaSide.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

#include "game/app/StartUpTest.h"
#include "ui/AdWnd.h"
#include "ui/BattleWnd.h"

namespace {

class LogoSceneTest : public startup::StartUpTest {};
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

TEST_F(LogoSceneTest, TheResourceListGivesImagesAndPositiveSoundIdsInFileOrder) {
  const struct {
    std::string folder;
    Strings images;
    Ints sounds;
  } cases[] = {
      {startup::kFixtures + "/res-list", {"Image/a.png", "Image/b.png"}, {7, 1000}},
      {folder_.path("empty"), {}, {}},
      {folder_.path("broken"), {}, {}},
      {folder_.path("absent"), {}, {}},
  };
  // The table above holds just paths, so the files can be written after it. Nothing is written for
  // "absent", which stands for a folder without a list.
  folder_.write("empty/Config/LoadingRes.xml", "<LoadingRes/>");
  // The entry is complete but the root element is never closed. The expected result is an empty
  // list, so entries ahead of the error must not be kept.
  folder_.write("broken/Config/LoadingRes.xml", "<LoadingRes><res res=\"Image/a.png\"/>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // Set before create() so that each logo finds the list of its own case.
    engine::FileReader::shared().setSearchPaths({c.folder});
    const engine::RefPtr<LogoScene> logo = LogoScene::create();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->GetImages(), c.images);
    EXPECT_EQ(logo->GetSounds(), c.sounds);
    EXPECT_FALSE(logo->IsLoaded());
  }
}

TEST_F(LogoSceneTest, TheLogoShowsItsImagesOverTheWindowCanvas) {
  engine::FileReader::shared().setSearchPaths({startup::kAssets});
  const engine::RefPtr<LogoScene> logo = LogoScene::create();
  ASSERT_TRUE(logo);
  const std::vector<engine::RefPtr<engine::Node>> children = logo->children();
  ASSERT_EQ(children.size(), 3u);
  // The canvas is the first child, ahead of both images, and has to be the very node the window
  // manager uses.
  EXPECT_EQ(children[0].get(), logo->GetCanvas());
  EXPECT_EQ(UIManager::GetInstance()->GetCanvas(), logo->GetCanvas());
  EXPECT_FLOAT_EQ(children[1]->scaleX(), 5.0f);
  EXPECT_FLOAT_EQ(children[2]->scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(children[2]->position().x, 360);
  EXPECT_FLOAT_EQ(children[2]->position().y, 240);
}

TEST_F(LogoSceneTest, LoadingPreloadsWindowsImagesAndSoundsThenGivesWayToTheMenu) {
  Launch(CopyAssets(), 1);
  // Holds a reference of its own, because the menu replaces the logo during the next step and the
  // checks after it still read the logo.
  const engine::RefPtr<LogoScene> logo(Running<LogoScene>());
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->IsLoaded()) << "the first frame only shows the logo";
  Step(1);
  EXPECT_TRUE(logo->IsLoaded()) << "the load step runs in the frame after the logo was drawn";
  EXPECT_TRUE(logo->OnTouchBegan({})) << "a loaded logo swallows touches";
  EXPECT_NE(engine::TextureCache::shared().get("Image/Logo/actor.png"), nullptr);
  using Call = engine::NullAudioEngine::Call;
  std::vector<Call> preloads;
  // Other audio calls may be recorded as well, so the preloads are picked out before their number
  // and order are checked.
  for (const Call& call : audio_->calls()) {
    if (call.kind == Call::Kind::kPreloadEffect || call.kind == Call::Kind::kPreloadMusic) {
      preloads.push_back(call);
    }
  }
  ASSERT_EQ(preloads.size(), 2u);
  EXPECT_EQ(preloads[0].kind, Call::Kind::kPreloadEffect);
  EXPECT_EQ(preloads[0].file, "Sound/click.wav");
  EXPECT_EQ(preloads[1].kind, Call::Kind::kPreloadMusic);
  EXPECT_EQ(preloads[1].file, "Sound/music.ogg");

  ASSERT_NE(Running<MainScene>(), nullptr) << "the menu follows in the same frame";
  // The eleven windows were made in type order before any was shown: ids 1 to 11.
  UIManager* ui = UIManager::GetInstance();
  EXPECT_EQ(ui->ShowWndByType(BattleWnd::s_nWndType), 1);
  EXPECT_EQ(ui->ShowWndByType(AdWnd::s_nWndType), 11);
}

TEST_F(LogoSceneTest, ALogoStillLoadingClaimsNoTouch) {
  engine::FileReader::shared().setSearchPaths({startup::kAssets});
  const engine::RefPtr<LogoScene> logo = LogoScene::create();
  ASSERT_TRUE(logo);
  // The counterpart of the loaded logo, which does claim the touch: the answer depends on the load
  // having finished.
  EXPECT_FALSE(logo->OnTouchBegan({}));
}

TEST_F(LogoSceneTest, AFailingConfigurationLeavesTheLogoWithNothingAfterIt) {
  const std::string broken = CopyAssets();
  std::filesystem::remove(broken + "/Config/UnitConfig.xml");
  // The first file read, cut in half.
  const std::string strings = engine::FileReader::shared()
                                  .readText(startup::kAssets + "/Config/StringResConfig.xml")
                                  .value_or("");
  // value_or("") turns a failed read into an empty string, which would make the cut file below
  // test an empty file instead of a damaged one.
  ASSERT_FALSE(strings.empty());
  folder_.write("cut/Config/StringResConfig.xml", strings.substr(0, strings.size() / 2));
  // Each with the reason the logo gives: the first file at fault, with its line when it is XML.
  const struct {
    std::string assets;
    // The error has to start with `file` and contain `reason` somewhere. For a missing file a
    // space follows the colon; for the cut file the text between the two parts is left open, since
    // the line number stands there.
    std::string file, reason;
  } cases[] = {
      {folder_.path("empty"), "Config/StringResConfig.xml: ", "no such file"},
      {broken, "Config/UnitConfig.xml: ", "no such file"},
      {folder_.path("cut"), "Config/StringResConfig.xml:", ": Error=XML_ERROR_"},
  };
  for (const auto& c : cases) {
    const std::string& assets = c.assets;
    SCOPED_TRACE(assets);
    // Singletons keep their state between cases. Without this reset, window ids, the sound list
    // and a sent request could carry over and spoil the checks below.
    ResetAll();
    audio_->clearCalls();
    // A fresh store in memory, so that a saved key found later can only come from this launch.
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    std::filesystem::create_directories(folder_.path("empty"));
    // A good load reaches the menu within two frames, so five leave it ample time to appear if the
    // failure did not stop it.
    Launch(assets, 5);
    auto* logo = Running<LogoScene>();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->IsLoaded());
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // message begins with the file.
    EXPECT_EQ(logo->GetLoadError().rfind(c.file, 0), 0u) << logo->GetLoadError();
    EXPECT_NE(logo->GetLoadError().find(c.reason), std::string::npos) << logo->GetLoadError();
    EXPECT_FALSE(logo->OnTouchBegan({}));
    EXPECT_FALSE(engine::SettingsStore::shared().contains(SaveDataCenter::kGlobalDataKey));
    EXPECT_TRUE(SoundManager::GetInstance()->GetSoundList().empty());
    EXPECT_TRUE(audio_->calls().empty());
    // No window was preloaded: the first one shown now gets the first id.
    EXPECT_EQ(UIManager::GetInstance()->ShowWndByType(AdWnd::s_nWndType), 1);
    EXPECT_FALSE(HttpManager::GetInstance()->HasSentRequest());
  }
}

TEST_F(LogoSceneTest, TheLoadStepRoutesTheJavaAnswersAndAsksForTheFlagsWithoutWaiting) {
  auto side = std::make_unique<engine::DesktopJavaSide>();
  // Ownership moves to the bridge below, but the lambdas and this test still need the object, so a
  // plain pointer is kept. It is valid as long as the bridge holds this side.
  engine::DesktopJavaSide* java = side.get();
  ASSERT_TRUE(java->define(build::kJavaAdClass, ADManager::kCanPlayMethod, "()Z",
                           [](int) { return true; }));
  // The Java method returns nothing, so the result comes back later through the native callback.
  // The true sent here is what ends as "watched"; the false from the quit method ends as "stay".
  ASSERT_TRUE(java->define(build::kJavaAdClass, ADManager::kPlayMethod, "()V", [java](int) {
    java->answerLater(build::kJavaAdClass, ADManager::kResultNative, true, 0.0);
    return false;
  }));
  ASSERT_TRUE(
      java->define(build::kJavaActivityClass, ActivityBridge::kQuitMethod, "(I)V", [java](int) {
        java->answerLater(build::kJavaActivityClass, ActivityBridge::kQuitNative, false, 0.0);
        return false;
      }));
  // Has to come before Launch(), whose load step sets up the routes for the answers.
  engine::JavaBridge::setShared(std::move(side));
  Launch(startup::kAssets, 3);
  ASSERT_NE(Running<MainScene>(), nullptr) << "the menu came up before any answer";
  EXPECT_TRUE(HttpManager::GetInstance()->HasSentRequest());

  // Both callbacks write to this by reference, so it must outlive the wait below.
  std::vector<std::string> heard;
  ASSERT_TRUE(ADManager::GetInstance()->PlayVideoAd(
      [&heard](bool watched) { heard.emplace_back(watched ? "watched" : "skipped"); }));
  ActivityBridge::GetInstance()->Quit(
      [&heard](bool answer) { heard.emplace_back(answer ? "quit" : "stay"); });
  // Answers arrive while frames are stepped. The loop ends once both are in, or gives up after
  // 1000 rounds of at least 10 ms, about ten seconds, so a lost answer fails the test instead of
  // hanging it.
  for (int i = 0; i < 1000 && heard.size() < 2; ++i) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The two answers may come in either order, so they are sorted before the comparison.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (Strings{"stay", "watched"}));
}

// The pictures that the visible part of the tree shows, without their pixels.
void CollectUndecoded(const engine::Node& node, int& shown, Strings& undecoded) {
  // Returning here skips the children too, since a hidden node hides its whole subtree.
  if (!node.isVisible()) return;
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
    if (const engine::Texture* texture = sprite->texture()) {
      // Counts sprites, not distinct pictures: two sprites with one texture add 2, and if it has
      // no pixels its file is listed twice.
      ++shown;
      if (!texture->hasPixels()) undecoded.push_back(texture->file());
    }
  }
  for (const engine::RefPtr<engine::Node>& child : node.children()) {
    CollectUndecoded(*child, shown, undecoded);
  }
}

// The shipped list loads the first screen: when the menu is first drawn, every picture it shows
// is decoded, while the windows not shown yet hold only their pictures' sizes.
TEST_F(LogoSceneTest, TheMenuIsDrawnFromDecodedPicturesAndOtherWindowsWait) {
  // Two frames end with the menu's first one; more would let later draws decode pictures and hide
  // a gap in the list.
  Launch(startup::kAssets, 2);
  const MainScene* menu = Running<MainScene>();
  ASSERT_NE(menu, nullptr);
  int shown = 0;
  Strings undecoded;
  CollectUndecoded(*menu, shown, undecoded);
  // An empty tree would also give no undecoded pictures, so a minimum number of shown ones is
  // required first.
  EXPECT_GT(shown, 20) << "the stage map and the offer over it";
  EXPECT_EQ(undecoded, Strings{});
  for (const char* waiting : {"UI/UnitWnd/panel.png", "UI/PauseWnd/panel.png"}) {
    const engine::Texture* texture = engine::TextureCache::shared().get(waiting);
    ASSERT_NE(texture, nullptr) << waiting;
    EXPECT_FALSE(texture->hasPixels()) << waiting;
  }
}

TEST_F(LogoSceneTest, AMissingResourceListStillReachesTheMenu) {
  const std::string assets = CopyAssets();
  // The list just names what to load ahead, so unlike a missing configuration file its absence
  // must not hold the logo back.
  std::filesystem::remove(assets + "/Config/LoadingRes.xml");
  Launch(assets, 3);
  EXPECT_NE(Running<MainScene>(), nullptr);
}

}  // namespace
