#pragma once
// HTTP GET with libcurl on one worker thread. Transfers run side by side (curl's multi
// interface), so a slow server does not hold up the others; each result is handed over
// through its HttpJob, whose `done` flag is set last. Jobs still running when the worker is
// destroyed end with an error instead of being left open.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Http.h"

namespace backend {

class CurlHttpWorker {
 public:
  CurlHttpWorker();
  ~CurlHttpWorker();
  CurlHttpWorker(const CurlHttpWorker&) = delete;
  CurlHttpWorker& operator=(const CurlHttpWorker&) = delete;

  std::shared_ptr<engine::HttpJob> Get(const engine::HttpRequest& request);

 private:
  struct Pending {
    engine::HttpRequest request;
    std::shared_ptr<engine::HttpJob> job;
  };
  void Run();

  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::mutex mutex_;
  std::vector<Pending> queued_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace backend
