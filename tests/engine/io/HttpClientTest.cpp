#include "engine/io/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/EngineTest.h"
#include "support/FloodServer.h"
#include "support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

using testing::bindLoopback;
using testing::httpAnswer;
using testing::LoopbackServer;
using testing::ReceivedRequest;

// Answers by path: /ok, /missing (404), /echo (the request body), /redirect (to /ok),
// /redirect-ftp (to ftp://), /garbage (bytes that are no HTTP), /cut (a body that ends before
// its announced length, the connection closed), /long (5000 bytes), and /hang, which never
// answers and holds the connection open.
std::optional<std::string> answerFor(const ReceivedRequest& request, int port) {
  if (request.path == "/hang") return std::nullopt;
  if (request.path == "/garbage") {
    static const char kGarbage[] = "\x16\x03\x01\x02\0 no http here\r\n\r\n";
    return std::string(kGarbage, sizeof kGarbage - 1);
  }
  if (request.path == "/cut") {
    return "HTTP/1.1 200 Test\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nten bytes.";
  }
  if (request.path == "/long") return httpAnswer(200, std::string(5000, 'x'));
  if (request.path == "/ok") return httpAnswer(200, "hello, loopback");
  if (request.path == "/missing") return httpAnswer(404, "nothing here");
  if (request.path == "/echo") return httpAnswer(200, request.body);
  if (request.path == "/redirect") return httpAnswer(302, "", "Location: /ok\r\n");
  if (request.path == "/redirect-ftp") {
    return httpAnswer(302, "", "Location: ftp://127.0.0.1:" + std::to_string(port) + "/ok\r\n");
  }
  return httpAnswer(500, "unknown path");
}

// What a callback saw; shared so that a late delivery never writes into a finished test.
struct Delivery {
  std::optional<HttpResponse> response;
  std::thread::id thread;
  int calls = 0;
};

HttpClient::Callback recordInto(const std::shared_ptr<Delivery>& delivery) {
  return [delivery](const HttpResponse& response) {
    delivery->response = response;
    delivery->thread = std::this_thread::get_id();
    ++delivery->calls;
  };
}

HttpRequest get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

class HttpClientTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    HttpClient::shared().shutdown();
    EngineTest::TearDown();
  }

  // Steps frames until `delivery` has its answer, for at most kMaxWaits pauses.
  static void stepUntilDelivered(const Delivery& delivery) {
    for (int i = 0; i < kMaxWaits && delivery.calls == 0; ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
  }

  static std::shared_ptr<Delivery> fetch(HttpRequest request) {
    auto delivery = std::make_shared<Delivery>();
    HttpClient::shared().send(std::move(request), recordInto(delivery));
    stepUntilDelivered(*delivery);
    return delivery;
  }

  LoopbackServer server_{answerFor};
};

TEST_F(HttpClientTest, CompletedTransfersCarryStatusAndBody) {
  ASSERT_NE(server_.port(), 0);
  struct Case {
    const char* path;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"/ok", 200, "hello, loopback"},
      {"/missing", 404, "nothing here"},
      {"/redirect", 200, "hello, loopback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto delivery = fetch(get(server_.url(c.path)));
    ASSERT_TRUE(delivery->response);
    EXPECT_TRUE(delivery->response->succeeded);
    EXPECT_EQ(delivery->response->statusCode, c.status);
    EXPECT_EQ(delivery->response->body, c.body);
    EXPECT_EQ(delivery->response->errorText, "");
  }
  EXPECT_EQ(server_.received().front().method, "GET");
}

TEST_F(HttpClientTest, FailedTransfersGiveAFailedResponseWithCurlsReason) {
  ASSERT_NE(server_.port(), 0);
  int closedPort = 0;
  bindLoopback(&closedPort);  // bound, never listening, closed again: connections are refused
  ASSERT_NE(closedPort, 0);
  HttpRequest badHeader = get(server_.url("/ok"));
  badHeader.headers = {{"X-Lane", "1\r\nX-Injected: yes"}};
  HttpRequest capped = get(server_.url("/long"));
  capped.maxBodyBytes = 4096;
  struct Case {
    const char* name;
    HttpRequest request;
  };
  const Case cases[] = {
      {"refused", get("http://127.0.0.1:" + std::to_string(closedPort) + "/ok")},
      {"other protocol", get("ftp://127.0.0.1:" + std::to_string(server_.port()) + "/ok")},
      {"redirect to another protocol", get(server_.url("/redirect-ftp"))},
      {"empty url", get("")},
      {"not a url", get("http://[127.0.0.1/ok")},
      {"header with a line break", badHeader},
      {"garbage for an answer", get(server_.url("/garbage"))},
      {"closed before the announced length", get(server_.url("/cut"))},
      {"body over the request's cap", capped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto delivery = fetch(c.request);
    ASSERT_TRUE(delivery->response);
    EXPECT_FALSE(delivery->response->succeeded);
    EXPECT_EQ(delivery->response->statusCode, 0);
    EXPECT_EQ(delivery->response->body, "");
    EXPECT_NE(delivery->response->errorText, "");
  }
  // Besides the three bad answers, only the redirect's first leg reached the server: nothing
  // spoke ftp to it or sent the header.
  EXPECT_EQ(server_.connections(), 4);
}

// A server that would send 100 MB: the transfer fails at the body cap, default or the request's,
// and the client stops reading there.
TEST_F(HttpClientTest, ARunawayBodyFailsAtItsCapWithoutBeingRead) {
  constexpr std::size_t kFlood = 100u << 20;
  const struct {
    std::size_t cap;
    std::size_t applied;
  } cases[] = {
      {0, HttpRequest::kMaxBodyBytes},
      {HttpRequest::kMaxBodyBytes * 2, HttpRequest::kMaxBodyBytes},
      {std::size_t{64} << 10, std::size_t{64} << 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cap);
    const testing::FloodServer flood(kFlood);
    ASSERT_NE(flood.port(), 0);
    HttpRequest request = get(flood.url());
    request.maxBodyBytes = c.cap;
    const auto delivery = fetch(request);
    ASSERT_TRUE(delivery->response);
    EXPECT_FALSE(delivery->response->succeeded);
    EXPECT_EQ(delivery->response->body, "");
    EXPECT_EQ(delivery->response->errorText,
              "body larger than " + std::to_string(c.applied) + " bytes");
    // What the kernel's socket buffers hold beyond the cap is all the server got rid of.
    EXPECT_LT(flood.sent(), c.applied + (16u << 20));
  }
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
  ASSERT_NE(server_.port(), 0);
  HttpRequest request = get(server_.url("/echo"));
  request.method = HttpMethod::Post;
  request.body = std::string("stage=3\0\xff", 9);
  request.headers = {{"X-Varnok-Lane", "2"}};
  const auto delivery = fetch(request);
  ASSERT_TRUE(delivery->response);
  EXPECT_TRUE(delivery->response->succeeded);
  EXPECT_EQ(delivery->response->body, request.body);
  const std::vector<ReceivedRequest> received = server_.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].body, request.body);
  EXPECT_NE(received[0].head.find("\r\nX-Varnok-Lane: 2"), std::string::npos);
}

TEST_F(HttpClientTest, CallbackRunsInAFrameOnTheSteppingThread) {
  ASSERT_NE(server_.port(), 0);
  auto delivery = std::make_shared<Delivery>();
  HttpClient::shared().send(get(server_.url("/ok")), recordInto(delivery));
  ASSERT_TRUE(server_.waitFor("/ok"));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(delivery->calls, 0) << "delivered outside a frame";
  stepUntilDelivered(*delivery);
  EXPECT_EQ(delivery->calls, 1);
  EXPECT_EQ(delivery->thread, std::this_thread::get_id());
  step(3);
  EXPECT_EQ(delivery->calls, 1);
}

TEST_F(HttpClientTest, RequestsAreAnsweredInTheOrderSent) {
  ASSERT_NE(server_.port(), 0);
  std::vector<int> statuses;
  const char* paths[] = {"/missing", "/ok", "/echo", "/nowhere"};
  for (const char* path : paths) {
    HttpClient::shared().send(get(server_.url(path)), [&statuses](const HttpResponse& response) {
      statuses.push_back(response.statusCode);
    });
  }
  for (int i = 0; i < kMaxWaits && statuses.size() < 4; ++i) {
    step();
    std::this_thread::sleep_for(kPause);
  }
  EXPECT_EQ(statuses, (std::vector<int>{404, 200, 200, 500}));
}

TEST_F(HttpClientTest, ServerThatNeverAnswersRunsIntoTheTotalTimeout) {
  ASSERT_NE(server_.port(), 0);
  HttpRequest request = get(server_.url("/hang"));
  request.totalTimeoutSeconds = 1.0;
  const auto delivery = fetch(request);
  ASSERT_TRUE(delivery->response);
  EXPECT_FALSE(delivery->response->succeeded);
  EXPECT_NE(delivery->response->errorText, "");
  EXPECT_TRUE(server_.hasReceived("/hang"));
}

// Shutdown's rule: a request it cancels (under way, queued, or answered but not yet delivered)
// never calls back, so no callback outlives what it captured when the application ends.
TEST_F(HttpClientTest, ShutdownAbortsTheTransferAndDropsTheQueueWithoutCallingBack) {
  ASSERT_NE(server_.port(), 0);
  auto hanging = std::make_shared<Delivery>();
  auto queued = std::make_shared<Delivery>();
  HttpClient::shared().send(get(server_.url("/hang")), recordInto(hanging));
  HttpClient::shared().send(get(server_.url("/ok")), recordInto(queued));
  ASSERT_TRUE(server_.waitFor("/hang"));

  HttpClient::shared().shutdown();  // would sit out the 30 s default timeout if not aborted
  HttpClient::shared().shutdown();
  step(30);
  EXPECT_EQ(hanging->calls, 0);
  EXPECT_EQ(queued->calls, 0);
  EXPECT_FALSE(server_.hasReceived("/ok"));

  const auto later = fetch(get(server_.url("/ok")));
  ASSERT_TRUE(later->response);
  EXPECT_EQ(later->response->statusCode, 200);
}

TEST_F(HttpClientTest, ShutdownDropsAnAnswerThatWaitsForItsFrame) {
  ASSERT_NE(server_.port(), 0);
  auto delivery = std::make_shared<Delivery>();
  HttpClient::shared().send(get(server_.url("/ok")), recordInto(delivery));
  ASSERT_TRUE(server_.waitFor("/ok"));
  std::this_thread::sleep_for(100ms);  // most likely posted by now; dropped either way
  HttpClient::shared().shutdown();
  step(3);
  EXPECT_EQ(delivery->calls, 0);
}

}  // namespace
}  // namespace engine
