// The resume window at start-up: the shipped layout and texts, answered by a finger on its
// buttons through the engine's dispatcher, as the player's window delivers it.
#include <gtest/gtest.h>

#include <string>

#include "config/DataCenter.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "journal/ResumeOffer.h"
#include "support/EngineTest.h"

namespace {

// The resume offer runs as the engine's scene and is answered by simulated touches, with the
// result read back through GetAnswer(). SetUp() builds a fresh offer on the test assets and
// TearDown() releases it before the engine goes. Tap() looks a widget up by name and sends the
// touch through the dispatcher, so no button handler is called directly.
class ResumeOfferTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The search path is set before the offer is created, so that the window's files can be found.
    engine::FileReader::shared().setSearchPaths({VARNOK_TEST_ASSETS});
    DataCenter::ResetForTest();
    offer_ = ResumeOffer::create();
    ASSERT_NE(offer_, nullptr);
    engine::Core::instance().runWithScene(offer_);
    step();
  }
  void TearDown() override {
    offer_.reset();
    DataCenter::ResetForTest();
    engine::FileReader::shared().setSearchPaths({});
    EngineTest::TearDown();
  }

  // A finger put down and lifted on the middle of the window's named widget.
  void Tap(const std::string& widget) const {
    engine::Node* node = WndBase::GetWidgetByName(offer_->GetWnd(), widget);
    ASSERT_NE(node, nullptr) << widget;
    const engine::Size size = node->contentSize();
    engine::Touch touch;
    // The three points are equal, so the touch has not moved between its start and its end.
    touch.location = touch.startLocation = touch.previousLocation =
        node->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::EventDispatcher& events = engine::Core::instance().events();
    events.dispatchTouchBegan(touch);
    events.dispatchTouchEnded(touch);
  }

  engine::RefPtr<ResumeOffer> offer_;
};

TEST_F(ResumeOfferTest, AsksInTheExitWindowsLookWithItsOwnTexts) {
  ResumeWnd* wnd = offer_->GetWnd();
  ASSERT_NE(wnd, nullptr);
  EXPECT_TRUE(wnd->isVisible());
  EXPECT_NE(WndBase::GetWidgetByName(wnd, "ExitWnd"), nullptr);
  const auto* panel = WndBase::FindWidget<engine::ImageView>(wnd, "panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->imageFile(), ResumeWnd::s_szPanel);
  // The file name alone would match even if the picture had not loaded; the texture shows that it
  // did.
  EXPECT_NE(panel->texture(), nullptr);
  const auto* text = WndBase::FindWidget<engine::Text>(wnd, "text");
  const auto* confirm = WndBase::FindWidget<engine::Button>(wnd, "btnConfirm");
  const auto* close = WndBase::FindWidget<engine::Button>(wnd, "btnClose");
  ASSERT_TRUE(text && confirm && close);
  const DataCenter& strings = *DataCenter::GetInstance();
  EXPECT_EQ(text->string(), strings.GetStringResInfo("resumeQuestion"));
  // Comparing with the string table would also pass if both sides lacked the text, so a piece of
  // the sentence is checked literally.
  EXPECT_NE(text->string().find("Take it up where it stood?"), std::string::npos);
  EXPECT_EQ(confirm->titleText(), "Resume");
  EXPECT_EQ(close->titleText(), "Let it go");
  EXPECT_EQ(offer_->GetAnswer(), ResumeOffer::eAnswer::None);
}

// Each button answers; the first answer stands against a second tap in the same frame.
TEST_F(ResumeOfferTest, EachButtonAnswersOnceAndTheFirstAnswerStands) {
  struct Case {
    const char* first;
    const char* second;
    ResumeOffer::eAnswer answer;
  };
  const Case cases[] = {
      {"btnConfirm", "btnClose", ResumeOffer::eAnswer::Resume},
      {"btnClose", "btnConfirm", ResumeOffer::eAnswer::Decline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // An answer stands once given, so each case needs a new offer.
    offer_ = ResumeOffer::create();
    ASSERT_NE(offer_, nullptr);
    engine::Core::instance().runWithScene(offer_);
    step();
    Tap("text");
    EXPECT_EQ(offer_->GetAnswer(), ResumeOffer::eAnswer::None) << "the text is no button";
    Tap(c.first);
    // No step() runs between the two taps, which puts both in the same frame.
    Tap(c.second);
    EXPECT_EQ(offer_->GetAnswer(), c.answer);
  }
}

}  // namespace
