// scene: ImagePrefetch, image files decoded on worker threads ahead of the texture cache's need.
// The main thread hands over the files' bytes and later takes each decoded image; workers only
// decode, so what the cache holds and the order it fills in stay the main thread's.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Image.h"

namespace engine {

class ImagePrefetch {
 public:
  ImagePrefetch() = default;
  // Waits for the workers; what is still undecoded is dropped.
  ~ImagePrefetch();
  ImagePrefetch(const ImagePrefetch&) = delete;
  ImagePrefetch& operator=(const ImagePrefetch&) = delete;

  // Queues the file's bytes for decoding under its name; a name already queued is ignored.
  void add(const std::string& name, std::vector<uint8_t> bytes);
  bool has(const std::string& name) const;
  // The decoded image of a queued file (nullopt when it is not an image), forgetting the file:
  // waits while a worker decodes it, and decodes it here if no worker has started on it yet.
  // Nothing for a name that was never queued.
  std::optional<std::optional<Image>> take(const std::string& name);
  // Forgets a queued file without its image (waiting only while a worker is on it).
  void drop(const std::string& name);
  // Waits for the workers and forgets every file.
  void clear();

 private:
  struct Job {
    std::vector<uint8_t> bytes;
    std::optional<Image> image;
    bool started = false;
    bool done = false;
  };

  void work();
  void joinIfIdle();

  mutable std::mutex mutex_;
  std::condition_variable decoded_;
  std::map<std::string, std::unique_ptr<Job>> jobs_;
  std::deque<Job*> queue_;
  std::vector<std::thread> workers_;  // joined once idle; some may have ended already
  size_t active_ = 0;                 // workers still taking jobs
};

}  // namespace engine
