// io: the HTTP client: a worker thread runs requests in turn, answers go to the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  // Only http:// and https:// are fetched, and redirects (at most five) only to those.
  std::string url;
  HttpMethod method = HttpMethod::Get;
  // Sent with POST only; any bytes.
  std::string body;
  // Extra header lines as name and value. An empty name, a colon in the name, or a line break
  // or NUL in either fails the request before anything is sent.
  std::vector<std::pair<std::string, std::string>> headers;
  // Always applied: a value that is not positive and finite falls back to the default, so no
  // request waits forever on a dead server.
  double connectTimeoutSeconds = 10.0;
  double totalTimeoutSeconds = 30.0;
  // A longer body fails the transfer as soon as it passes the cap, so a runaway server costs no
  // more memory than this. Zero or more than kMaxBodyBytes means kMaxBodyBytes.
  static constexpr std::size_t kMaxBodyBytes = 32u << 20;
  std::size_t maxBodyBytes = kMaxBodyBytes;
};

struct HttpResponse {
  // The transfer completed, whatever the status code says. When false, statusCode is 0, body is
  // empty and errorText says why (no network, refused, timed out, bad URL...).
  bool succeeded = false;
  int statusCode = 0;
  // The body as received (after any redirect); any bytes.
  std::string body;
  std::string errorText;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // The process-wide client; its worker starts with the first send().
  static HttpClient& shared();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a request; requests run one at a time in the order sent. `onDone` runs on the main
  // thread at the start of a later frame (through Core::postTask), exactly once, unless
  // shutdown() comes first. Safe from any thread.
  void send(HttpRequest request, Callback onDone);

  // Aborts the transfer under way, drops the queued requests and joins the worker. Callbacks of
  // requests sent before the call never run afterwards, even when their answer had already
  // arrived. Safe to call twice; a later send() starts a fresh worker. Call when the application
  // ends (the destructor does it too).
  void shutdown();

 private:
  struct Job {
    HttpRequest request;
    Callback onDone;
  };

  HttpClient() = default;
  ~HttpClient();

  void run(uint64_t generation);
  bool isCurrent(uint64_t generation) const { return generation_.load() == generation; }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::thread worker_;
  // Bumped by shutdown(): a worker, a transfer or a delivery of an older generation is cancelled.
  std::atomic<uint64_t> generation_{0};
};

}  // namespace engine
