/*
 * Runs image decoding on a few threads that live only while there is work. add() stores a job and
 * starts a worker if the limit allows, workers empty the queue, and take() or drop() removes the
 * job again. One mutex guards the map, the queue, the flags and the counters, and is released
 * while an image is decoded. jobs_ owns the jobs and queue_ only points at them, so a job must
 * leave the queue before it is destroyed.
 */
#include "scene/ImagePrefetch.h"

#include <algorithm>

namespace engine {
namespace {

// Decoding is mostly inflating; a few workers are enough to hide it behind the main thread.
size_t workerCount() {
  // hardware_concurrency() may return 0 when the count is unknown, which gives one worker. 4 cores
  // give 3 workers, 16 give the maximum of 4.
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

}  // namespace

ImagePrefetch::~ImagePrefetch() {
  clear();
}

void ImagePrefetch::add(const std::string& name, std::vector<uint8_t> bytes) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (jobs_.count(name) != 0) return;
  auto job = std::make_unique<Job>();
  job->bytes = std::move(bytes);
  queue_.push_back(job.get());
  jobs_.emplace(name, std::move(job));
  if (active_ < workerCount()) {
    ++active_;
    workers_.emplace_back([this] { work(); });
  }
}

bool ImagePrefetch::has(const std::string& name) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.count(name) != 0;
}

void ImagePrefetch::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) {
    Job* job = queue_.front();
    queue_.pop_front();
    // Set under the lock before decoding starts: it tells take() and drop() that they must wait
    // and may not free the job.
    job->started = true;
    lock.unlock();
    std::optional<Image> image = Image::decode(job->bytes);
    lock.lock();
    job->image = std::move(image);
    job->bytes = {};
    // Once the lock is released after this, the waiting thread may destroy the job, so the worker
    // must not touch it again.
    job->done = true;
    decoded_.notify_all();
  }
  // Happens under the same lock as the empty-queue test. An add() therefore finds either a worker
  // that will still see its job or a free place for a new one.
  --active_;
}

std::optional<std::optional<Image>> ImagePrefetch::take(const std::string& name) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto found = jobs_.find(name);
  if (found == jobs_.end()) return std::nullopt;
  std::unique_ptr<Job> job = std::move(found->second);
  jobs_.erase(found);
  if (!job->started) {
    // Off the queue, the job can no longer be picked up by a worker, so it can be decoded without
    // the lock.
    queue_.erase(std::find(queue_.begin(), queue_.end(), job.get()));
    lock.unlock();
    std::optional<Image> image = Image::decode(job->bytes);
    lock.lock();
    job->image = std::move(image);
  } else {
    decoded_.wait(lock, [&job] { return job->done; });
  }
  // joinIfIdle() locks the same mutex, which is not recursive.
  lock.unlock();
  joinIfIdle();
  return std::move(job->image);
}

void ImagePrefetch::drop(const std::string& name) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = jobs_.find(name);
    if (found == jobs_.end()) return;
    Job* job = found->second.get();
    if (job->started) {
      decoded_.wait(lock, [job] { return job->done; });
    } else {
      queue_.erase(std::find(queue_.begin(), queue_.end(), job));
    }
    jobs_.erase(name);
  }
  joinIfIdle();
}

// Workers end when the queue runs dry; once nothing is queued they are joined, so no thread
// outlives the work it was made for.
void ImagePrefetch::joinIfIdle() {
  std::vector<std::thread> finished;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty()) return;
    finished.swap(workers_);
  }
  // Joined without the lock, since a worker needs it to finish its last job and leave work().
  for (std::thread& worker : finished) worker.join();
}

void ImagePrefetch::clear() {
  std::vector<std::thread> running;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Emptying the queue makes each worker stop after its current job. The jobs themselves are
    // freed only after the joins, as workers still write into them.
    queue_.clear();
    running.swap(workers_);
  }
  for (std::thread& worker : running) worker.join();
  const std::lock_guard<std::mutex> lock(mutex_);
  jobs_.clear();
}

}  // namespace engine
