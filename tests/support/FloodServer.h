// An HTTP server on 127.0.0.1 that answers one request with a status-200 header announcing
// `bytes` of body and then streams them, until they are all sent or the client hangs up. Started
// and stopped by the test; the client under test must give up long before the end.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "support/LoopbackServer.h"

namespace engine::testing {

class FloodServer {
 public:
  explicit FloodServer(std::size_t bytes) : bytes_(bytes), listener_(bindLoopback(&port_)) {
    if (port_ == 0 || ::listen(listener_.fd(), 4) != 0) port_ = 0;
    worker_ = std::thread([this] { serve(); });
  }
  ~FloodServer() {
    stopping_ = true;
    worker_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/flood"; }
  int port() const { return port_; }
  // Body bytes the client took before it hung up (or all of them).
  std::size_t sent() const { return sent_.load(); }

 private:
  void serve() {
    // 1000 polls of 10 ms: 10 s for the client to come.
    pollfd ready{listener_.fd(), POLLIN, 0};
    for (int i = 0; i < 1000 && !stopping_ && port_ != 0; ++i) {
      if (::poll(&ready, 1, 10) > 0) break;
    }
    if (stopping_ || port_ == 0 || (ready.revents & POLLIN) == 0) return;
    const Socket client(::accept(listener_.fd(), nullptr, nullptr));
    const timeval limit{5, 0};
    ::setsockopt(client.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(client.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (client.fd() < 0 || !readRequest(client.fd())) return;
    const std::string head = "HTTP/1.1 200 Flood\r\nContent-Length: " + std::to_string(bytes_) +
                             "\r\nConnection: close\r\n\r\n";
    if (::send(client.fd(), head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
    const std::string chunk(std::size_t{64} << 10, '1');
    while (!stopping_ && sent_ < bytes_) {
      const std::size_t want = std::min(chunk.size(), bytes_ - sent_);
      const ssize_t put = ::send(client.fd(), chunk.data(), want, MSG_NOSIGNAL);
      if (put <= 0) return;
      sent_ += static_cast<std::size_t>(put);
    }
  }

  std::size_t bytes_;
  int port_ = 0;
  Socket listener_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> sent_{0};
  std::thread worker_;
};

}  // namespace engine::testing
