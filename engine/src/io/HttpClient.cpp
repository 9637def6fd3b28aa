#include "engine/io/HttpClient.h"

#include "engine/core/Core.h"
#include "io/CurlTransfer.h"

namespace engine {

HttpClient& HttpClient::shared() {
  // Destroyed at exit, which joins a worker the application forgot to shut down.
  static HttpClient client;
  return client;
}

HttpClient::~HttpClient() {
  shutdown();
}

void HttpClient::send(HttpRequest request, Callback onDone) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread(&HttpClient::run, this, generation_.load());
  queue_.push_back({std::move(request), std::move(onDone)});
  wake_.notify_one();
}

void HttpClient::shutdown() {
  std::thread worker;
  std::deque<Job> dropped;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    dropped.swap(queue_);
    worker = std::move(worker_);
  }
  wake_.notify_all();
  if (worker.joinable()) worker.join();
  // `dropped` goes last and unlocked: its callbacks' captures may call back into the client.
}

void HttpClient::run(uint64_t generation) {
  CurlTransfer transfer;
  const CurlTransfer::CancelCheck cancelled = [this, generation] { return !isCurrent(generation); };
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return cancelled() || !queue_.empty(); });
      if (cancelled()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    HttpResponse response = transfer.perform(job.request, cancelled);
    if (cancelled()) return;
    if (!job.onDone) continue;
    // Checked again on the main thread: shutdown() may come between posting and the next frame.
    Core::instance().postTask(
        [this, generation, onDone = std::move(job.onDone), response = std::move(response)] {
          if (isCurrent(generation)) onDone(response);
        });
  }
}

}  // namespace engine
