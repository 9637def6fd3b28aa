// A real HTTP server on 127.0.0.1 for the tests of HTTP clients, started and stopped by the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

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
inline Socket bindLoopback(int* port) {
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

inline std::optional<ReceivedRequest> readRequest(int fd) {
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

inline std::string httpAnswer(int status, const std::string& body,
                              const std::string& extraHeaders = {}) {
  return "HTTP/1.1 " + std::to_string(status) +
         " Test\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
         extraHeaders + "\r\n" + body;
}

// An HTTP server on 127.0.0.1, on a port the kernel picks, one thread a connection. The test's
// responder writes each reply; none holds the connection open, unanswered, until the server goes.
class LoopbackServer {
 public:
  // Gets the request and the server's port; returns the whole reply (see httpAnswer) or none.
  // Runs on the connection's thread.
  using Responder =
      std::function<std::optional<std::string>(const ReceivedRequest& request, int port)>;

  explicit LoopbackServer(Responder responder)
      : responder_(std::move(responder)), listener_(bindLoopback(&port_)) {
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
    // 1000 pauses of 10 ms: 10 s for the request to come.
    for (int i = 0; i < 1000 && !hasReceived(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
    const std::optional<std::string> reply = responder_(*request, port_);
    if (!reply) {
      std::unique_lock<std::mutex> lock(mutex_);
      received_.push_back(*request);
      hangUp_.wait(lock, [this] { return stopping_; });
      return;
    }
    ::send(client.fd(), reply->data(), reply->size(), MSG_NOSIGNAL);
    const std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(*request);
  }

  Responder responder_;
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

}  // namespace engine::testing
