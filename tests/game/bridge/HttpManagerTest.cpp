/*
 * Runs HttpManager's start-up request against servers on the loopback interface and checks which
 * answers change the stored flags and which end the game. Most tests set a reply on the
 * FlagServer, call Fetch to send the request and step frames until it is over, then read the flags
 * through the manager or straight from the settings store. The reply has to be set before the
 * fetch: with none, the request stays open until the client's timeout. Flags live in the store
 * under "httpFlag" and their index, so they carry over from one fetch to the next within a test.
 */
#include "bridge/HttpManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "BridgeTest.h"
#include "BuildSettings.h"
#include "app/AppInit.h"
#include "engine/core/Core.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "support/FloodServer.h"
#include "support/LoopbackServer.h"

namespace {

using bridgetest::BridgeTest;
using engine::testing::httpAnswer;
using engine::testing::LoopbackServer;
using engine::testing::ReceivedRequest;

// The configuration server: answers every request with the reply set last, or holds it open
// unanswered while the reply is none.
class FlagServer {
 public:
  FlagServer()
      : m_server([this](const ReceivedRequest&, int) -> std::optional<std::string> {
          // Answer can change the reply while a request is being served, so both take the lock.
          const std::lock_guard<std::mutex> lock(m_mutex);
          return m_reply;
        }) {}

  void Answer(std::optional<std::string> reply) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = std::move(reply);
  }
  LoopbackServer& Server() { return m_server; }

 private:
  std::mutex m_mutex;
  std::optional<std::string> m_reply;
  // Declared last, so the mutex and the reply exist before the server can call its handler, and
  // outlive it on destruction.
  LoopbackServer m_server;
};

class HttpManagerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // Starts empty, so a flag reads as its default until the test stores or fetches it.
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    HttpManager::ResetForTest();
  }
  void TearDown() override {
    // Comes first because an answer is handled through the manager and written to the store, which
    // the next lines take away.
    engine::HttpClient::shared().shutdown();
    HttpManager::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
    BridgeTest::TearDown();
  }

  static HttpManager& Http() { return *HttpManager::GetInstance(); }
  static engine::SettingsStore& Store() { return engine::SettingsStore::shared(); }

  // Sends the start-up request to the test's server and steps frames until it was answered
  // (or the client gave up) and one frame more for the answer to be handled.
  void Fetch(double totalTimeoutSeconds = HttpManager::s_fTotalTimeout) {
    // The server's count runs on through a test's repeated fetches, so the check at the end
    // compares with this start. The probe goes to another port and does not count.
    const int before = m_server.Server().connections();
    ASSERT_TRUE(Http().Create("127.0.0.1", m_server.Server().port(), totalTimeoutSeconds));
    bool answered = false;
    // Queued behind the request, to a port nothing listens on: its answer means the first is done.
    int deadPort = 0;
    engine::testing::bindLoopback(&deadPort);
    ASSERT_NE(deadPort, 0);
    engine::HttpRequest probe;
    probe.url = "http://127.0.0.1:" + std::to_string(deadPort) + "/";
    engine::HttpClient::shared().send(
        probe, [&answered](const engine::HttpResponse&) { answered = true; });
    StepUntil([&] { return answered; });
    // StepUntil also returns when its waits run out, so the outcome is checked here.
    ASSERT_TRUE(answered);
    EXPECT_EQ(m_server.Server().connections(), before + 1);
  }

  // Destroyed after TearDown, so the client has shut down before its server goes.
  FlagServer m_server;
};

TEST_F(HttpManagerTest, TheRequestIsAnEmptyPostWithTheAppKeyAndChannel) {
  ASSERT_NE(m_server.Server().port(), 0);
  m_server.Answer(httpAnswer(200, "0"));
  Fetch();
  const auto received = m_server.Server().received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].body, "");
  EXPECT_EQ(received[0].path, std::string("/quorlan/login.php?appkey=") + build::kAppKey +
                                  "&channel=" + build::kChannel);
  // Fetch uses the test server's port, so the default port is checked on the URL alone.
  EXPECT_EQ(HttpManager::RequestUrl("example.org", HttpManager::s_nServerPort),
            std::string("http://example.org:3333/quorlan/login.php?appkey=") + build::kAppKey +
                "&channel=" + build::kChannel);
}

// The host's option points the start-up request at 127.0.0.1 on the port given.
TEST_F(HttpManagerTest, TheHostsConfigPortOptionSendsTheStartUpRequestThere) {
  // The nearest values outside the valid range 1 to 65535, and a negative one.
  for (int port : {0, -1, 65536}) EXPECT_FALSE(VarnokSetConfigPort(port)) << port;
  m_server.Answer(httpAnswer(200, "0,42"));
  ASSERT_TRUE(VarnokSetConfigPort(m_server.Server().port()));
  ASSERT_TRUE(Http().Create());
  StepUntil([] { return Http().GetIntFlag(1) == 42; });
  EXPECT_EQ(Http().GetIntFlag(1), 42);
  EXPECT_EQ(m_server.Server().received().size(), 1u);
}

TEST_F(HttpManagerTest, OnlyALoneOneInFlagZeroEndsTheGame) {
  ASSERT_NE(m_server.Server().port(), 0);
  // Flag 0 is compared as text: "01" is stored as it came but does not end the game, while "1 " is
  // refused and leaves the default "0". In "1,0,5" the first value alone decides.
  const struct {
    const char* body;
    bool ends;
    const char* flag0;  // what flag 0 reads afterwards
  } cases[] = {
      {"1", true, "1"},   {"0", false, "0"},   {"", false, "0"},
      {"1 ", false, "0"}, {"01", false, "01"}, {"1,0,5", true, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("body \"") + c.body + "\"");
    // Clears the ended state and the flag left by the previous case, so each result comes from its
    // own answer.
    engine::Core::reset();
    Store().remove("httpFlag0");
    m_server.Answer(httpAnswer(200, c.body));
    Fetch();
    EXPECT_EQ(engine::Core::instance().hasEnded(), c.ends);
    EXPECT_EQ(Http().GetStringFlag(0), c.flag0);
  }
}

TEST_F(HttpManagerTest, AnAnswerOverwritesTheFlagsItCarriesOnly) {
  ASSERT_NE(m_server.Server().port(), 0);
  EXPECT_EQ(Http().GetIntFlag(2), 100000) << "the default before any fetch";
  // Flag 0 starts as a stored "1" to show that the fetched "0" decides, not the old value. Flag 2
  // gets a value other than its default of 100000, so keeping it differs from resetting it.
  ASSERT_TRUE(Store().setStrings({{"httpFlag0", "1"}, {"httpFlag1", "7"}, {"httpFlag2", "42"}}));

  m_server.Answer(httpAnswer(200, "0,5"));
  Fetch();

  EXPECT_FALSE(engine::Core::instance().hasEnded());
  EXPECT_EQ(Http().GetStringFlag(0), "0");
  EXPECT_EQ(Http().GetIntFlag(1), 5);
  EXPECT_EQ(Http().GetIntFlag(2), 42);
  EXPECT_FALSE(Store().contains("httpFlag3"));
  EXPECT_EQ(Http().GetIntFlag(3), 10000);
}

TEST_F(HttpManagerTest, BadAnswersStoreNothingAndEndNothing) {
  ASSERT_NE(m_server.Server().port(), 0);
  // A bad answer is refused whole: "0,,5" does not store its valid third value either. The long
  // list is one byte over the cap, a "0" and then the cap's number of commas. The binary body
  // gives its length of 4, since the string would otherwise end at the zero byte and read as a
  // plain "1".
  const struct {
    const char* name;
    std::string reply;
  } cases[] = {
      {"not found", httpAnswer(404, "1")},
      {"server error", httpAnswer(500, "1,2")},
      {"empty", httpAnswer(200, "")},
      {"line break first", httpAnswer(200, "\n1,2")},
      {"huge", httpAnswer(200, std::string(1 << 20, '1'))},
      {"too long a list", httpAnswer(200, "0" + std::string(HttpManager::s_nMaxAnswerBytes, ','))},
      {"words", httpAnswer(200, "stop,now")},
      {"a number and a word", httpAnswer(200, "0,five")},
      {"an empty value", httpAnswer(200, "0,,5")},
      {"binary", httpAnswer(200, std::string("1\0,2", 4))},
      {"not http", "just bytes\r\n\r\n"},
  };
  ASSERT_TRUE(Store().setStrings({{"httpFlag0", "0"}, {"httpFlag1", "9"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_server.Answer(c.reply);
    Fetch();
    EXPECT_FALSE(engine::Core::instance().hasEnded());
    EXPECT_EQ(Http().GetStringFlag(0), "0");
    EXPECT_EQ(Http().GetStringFlag(1), "9");
    EXPECT_FALSE(Store().contains("httpFlag2"));
  }
}

TEST_F(HttpManagerTest, ADeadOrSilentServerChangesNothingAndNeverHoldsAFrame) {
  int deadPort = 0;
  engine::testing::bindLoopback(&deadPort);  // bound, never listening, closed again
  ASSERT_NE(deadPort, 0);
  ASSERT_TRUE(Store().setString("httpFlag1", "9"));

  const uint64_t framesBefore = engine::Core::instance().frameCount();
  // Create succeeds though nothing listens; the failed connection shows only later and changes no
  // flag.
  EXPECT_TRUE(Http().Create("127.0.0.1", deadPort));
  step();  // the request is under way; the frame runs on without it
  EXPECT_EQ(engine::Core::instance().frameCount(), framesBefore + 1);

  m_server.Answer(std::nullopt);
  // The server holds this request open, so the short timeout is what ends it.
  Fetch(0.5);
  // Shows that the request arrived and was met with silence, not a refused connection.
  EXPECT_TRUE(m_server.Server().hasReceived(std::string("/quorlan/login.php?appkey=") +
                                            build::kAppKey + "&channel=" + build::kChannel));

  EXPECT_FALSE(engine::Core::instance().hasEnded());
  EXPECT_EQ(Http().GetStringFlag(1), "9");
  EXPECT_EQ(Http().GetStringFlag(0), "0");
  EXPECT_EQ(Http().GetFloatFlag(5), 100.0f);
}

// The manager's request takes no more than one answer's worth of body from a runaway server.
TEST_F(HttpManagerTest, AHundredMegabyteAnswerIsCutAtTheAnswerCapAndStoresNothing) {
  const engine::testing::FloodServer flood(100u << 20);
  ASSERT_NE(flood.port(), 0);
  ASSERT_TRUE(Store().setString("httpFlag0", "0"));
  ASSERT_TRUE(Http().Create("127.0.0.1", flood.port()));
  // Queued behind the request: its answer means the flood's transfer has ended.
  bool done = false;
  engine::HttpClient::shared().send({}, [&done](const engine::HttpResponse&) { done = true; });
  StepUntil([&] { return done; });
  ASSERT_TRUE(done);
  step();
  EXPECT_GT(flood.sent(), 0u);
  // Looser than the answer cap, because socket buffers can take in bytes the client never reads.
  // It is still far below the 100 MiB on offer.
  EXPECT_LT(flood.sent(), std::size_t{16} << 20);
  EXPECT_FALSE(engine::Core::instance().hasEnded());
  EXPECT_EQ(Http().GetStringFlag(0), "0");
  EXPECT_FALSE(Store().contains("httpFlag1"));
}

TEST_F(HttpManagerTest, FlagsReadAsTheirTypes) {
  // A fraction is cut for an int, 2.5 to 2, and is not true as a bool. Text that is no number
  // reads as 0. Flag 6 is left unstored to show its default.
  ASSERT_TRUE(Store().setStrings({{"httpFlag3", "2.5"}, {"httpFlag4", "abc"}, {"httpFlag8", "1"}}));
  EXPECT_EQ(Http().GetIntFlag(3), 2);
  EXPECT_FLOAT_EQ(Http().GetFloatFlag(3), 2.5f);
  EXPECT_EQ(Http().GetIntFlag(4), 0);
  EXPECT_EQ(Http().GetFloatFlag(4), 0.0f);
  EXPECT_TRUE(Http().GetBoolFlag(8));
  EXPECT_FALSE(Http().GetBoolFlag(3));
  EXPECT_EQ(Http().GetStringFlag(6), "10");
  EXPECT_EQ(Http().GetStringFlag(9), "") << "no default past index 8";
}

}  // namespace
