#pragma once
// A few threads that run the jobs handed to them, in the order given, for a store whose calls
// block (SQLite reads count rows for milliseconds): the event loops hand the calls over and
// go on serving their other connections. Jobs still queued when the pool is destroyed run
// before it is gone.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace leaderboard {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run(std::function<void()> job);

 private:
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace leaderboard
