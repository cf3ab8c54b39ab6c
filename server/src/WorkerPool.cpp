/*
 * Run appends jobs to a queue that the threads empty from the front, both under one mutex. The
 * destructor sets the stop flag under that mutex, then wakes and joins every thread.
 */
#include "server/src/WorkerPool.h"

namespace leaderboard {

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this] {
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
          // An empty queue gets past the wait only when stopping.
          if (jobs_.empty()) return;
          job = std::move(jobs_.front());
          jobs_.pop_front();
        }
        // Runs unlocked, so a slow job holds up neither Run nor the other threads.
        job();
      }
    });
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Run(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  queued_.notify_one();
}

}  // namespace leaderboard
