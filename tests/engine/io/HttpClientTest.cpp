#include "engine/io/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/EngineTest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

// A socket descriptor that closes with its owner.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

// A TCP socket bound to a free port on 127.0.0.1 that the kernel picks; 0 in *port on failure.
Socket bindLoopback(int* port) {
  Socket socket(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  const bool bound = socket.fd() >= 0 && ::bind(socket.fd(), generic, length) == 0 &&
                     ::getsockname(socket.fd(), generic, &length) == 0;
  *port = bound ? ntohs(address.sin_port) : 0;
  return socket;
}

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string head;
  std::string body;
};

std::optional<ReceivedRequest> readRequest(int fd) {
  std::string data;
  char chunk[4096];
  std::size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0 || data.size() > (1u << 20)) return std::nullopt;
    data.append(chunk, static_cast<std::size_t>(got));
  }
  ReceivedRequest request;
  request.head = data.substr(0, headEnd);
  const std::size_t space = request.head.find(' ');
  request.method = request.head.substr(0, space);
  request.path = request.head.substr(space + 1, request.head.find(' ', space + 1) - space - 1);
  // curl writes the header as "Content-Length"; nothing else talks to this server.
  std::size_t length = 0;
  const std::size_t field = request.head.find("Content-Length: ");
  if (field != std::string::npos) length = std::stoul(request.head.substr(field + 16));
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < length) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) return std::nullopt;
    request.body.append(chunk, static_cast<std::size_t>(got));
  }
  return request;
}

std::string answer(int status, const std::string& body, const std::string& extraHeaders = {}) {
  return "HTTP/1.1 " + std::to_string(status) +
         " Test\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
         extraHeaders + "\r\n" + body;
}

// An HTTP server on 127.0.0.1 that answers by path, one thread a connection:
// /ok, /missing (404), /echo (the request body), /redirect (to /ok), /redirect-ftp (to ftp://),
// and /hang, which never answers and holds the connection open until the server goes.
class LoopbackServer {
 public:
  LoopbackServer() : listener_(bindLoopback(&port_)) {
    if (port_ == 0 || ::listen(listener_.fd(), 16) != 0) port_ = 0;
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~LoopbackServer() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    hangUp_.notify_all();
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int connections() const { return accepted_.load(); }
  std::vector<ReceivedRequest> received() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  bool hasReceived(const std::string& path) const {
    const std::vector<ReceivedRequest> requests = received();
    return std::any_of(requests.begin(), requests.end(),
                       [&](const ReceivedRequest& request) { return request.path == path; });
  }
  // True once a request for `path` came in and its answer (if any) was written.
  bool waitFor(const std::string& path) const {
    for (int i = 0; i < kMaxWaits && !hasReceived(path); ++i) std::this_thread::sleep_for(kPause);
    return hasReceived(path);
  }

 private:
  void acceptLoop() {
    for (;;) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
      }
      pollfd ready{listener_.fd(), POLLIN, 0};
      if (port_ == 0 || ::poll(&ready, 1, 20) <= 0) continue;
      Socket client(::accept(listener_.fd(), nullptr, nullptr));
      if (client.fd() < 0) continue;
      ++accepted_;
      connections_.emplace_back(&LoopbackServer::serve, this, std::move(client));
    }
  }

  void serve(Socket client) {
    const timeval readLimit{5, 0};
    ::setsockopt(client.fd(), SOL_SOCKET, SO_RCVTIMEO, &readLimit, sizeof readLimit);
    std::optional<ReceivedRequest> request = readRequest(client.fd());
    if (!request) return;
    if (request->path == "/hang") {
      std::unique_lock<std::mutex> lock(mutex_);
      received_.push_back(*request);
      hangUp_.wait(lock, [this] { return stopping_; });
      return;
    }
    const std::string reply = answerFor(*request);
    ::send(client.fd(), reply.data(), reply.size(), MSG_NOSIGNAL);
    const std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(*request);
  }

  std::string answerFor(const ReceivedRequest& request) const {
    if (request.path == "/ok") return answer(200, "hello, loopback");
    if (request.path == "/missing") return answer(404, "nothing here");
    if (request.path == "/echo") return answer(200, request.body);
    if (request.path == "/redirect") return answer(302, "", "Location: /ok\r\n");
    if (request.path == "/redirect-ftp") {
      return answer(302, "", "Location: ftp://127.0.0.1:" + std::to_string(port_) + "/ok\r\n");
    }
    return answer(500, "unknown path");
  }

  int port_ = 0;
  Socket listener_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // only the acceptor touches it until it is joined
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  std::condition_variable hangUp_;
  bool stopping_ = false;
  std::vector<ReceivedRequest> received_;
};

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

  LoopbackServer server_;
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
  // Only the redirect's first leg reached the server: nothing spoke ftp to it or sent the header.
  EXPECT_EQ(server_.connections(), 1);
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
