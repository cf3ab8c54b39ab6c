/*
 * Callers queue requests under a mutex and wake one worker thread, which starts, drives and ends
 * the curl transfers on a shared multi handle. Get returns at once with a shared job; Run moves
 * the queue out, starts a transfer for each request and publishes its outcome through Finish.
 * mutex_ guards only queued_ and stopping_, so network work does not hold up a caller. Destruction
 * sets stopping_, wakes and joins the worker, and only then frees the multi handle.
 */
#include "platform/backend/common/CurlHttpWorker.h"

#include <curl/curl.h>

#include <map>
#include <string>

namespace backend {

namespace {

// Holds what curl reaches through raw pointers while a request runs: body, error buffer and header
// list. It therefore stays at one heap address and must outlive its easy handle.
struct Transfer {
  std::shared_ptr<engine::HttpJob> job;
  std::string requestBody;  // curl reads it while the transfer runs
  curl_slist* headers = nullptr;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
  ~Transfer() { curl_slist_free_all(headers); }
};

size_t AppendBody(char* data, size_t size, size_t count, void* userData) {
  static_cast<Transfer*>(userData)->body.append(data, size * count);
  return size * count;
}

void Finish(engine::HttpJob& job, engine::HttpResponse response) {
  job.response = std::move(response);
  // Set after the response is written: a reader that sees done with an acquire load also sees the
  // complete response.
  job.done.store(true, std::memory_order_release);
}

CURL* MakeEasy(const engine::HttpRequest& request, Transfer& transfer) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  // curl counts in milliseconds, so 2.5 seconds becomes 2500. Anything under one millisecond
  // truncates to 0, which curl takes as no overall limit.
  long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  for (const auto& [name, value] : request.headers)
    transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
  if (request.method == "POST") {
    // curl does not copy POSTFIELDS, and the queued request is gone after the loop pass that
    // starts it, so the transfer keeps its own copy.
    transfer.requestBody = request.body;
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.requestBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer.requestBody.size()));
    // Small bodies go at once instead of after a 100-continue round trip.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
  }
  if (transfer.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
  return easy;
}

}  // namespace

CurlHttpWorker::CurlHttpWorker() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Started last, because Run reads multi_ straight away.
  thread_ = std::thread([this] { Run(); });
}

CurlHttpWorker::~CurlHttpWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<engine::HttpJob> CurlHttpWorker::Get(const engine::HttpRequest& request) {
  auto job = std::make_shared<engine::HttpJob>();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      Finish(*job, engine::HttpResponse{0, {}, "shutting down"});
      return job;
    }
    queued_.push_back({request, job});
  }
  // Without the wakeup, a new request could sit until the worker's 100 ms poll runs out.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return job;
}

void CurlHttpWorker::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::vector<Pending> incoming;
    bool stopping = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming.swap(queued_);
      stopping = stopping_;
    }
    if (stopping) {
      for (Pending& pending : incoming) Finish(*pending.job, {0, {}, "shutting down"});
      break;
    }
    for (Pending& pending : incoming) {
      auto transfer = std::make_unique<Transfer>();
      transfer->job = pending.job;
      CURL* easy = MakeEasy(pending.request, *transfer);
      if (!easy || curl_multi_add_handle(multi, easy) != CURLM_OK) {
        if (easy) curl_easy_cleanup(easy);
        Finish(*pending.job, {0, {}, "cannot start the request"});
        continue;
      }
      running.emplace(easy, std::move(transfer));
    }

    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto found = running.find(easy);
      Transfer& transfer = *found->second;
      engine::HttpResponse response;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
      // CURLE_OK means the exchange completed, not that the server agreed: a 404 arrives here with
      // its status and body, and no error text.
      if (message->data.result == CURLE_OK) {
        response.body = std::move(transfer.body);
      } else {
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(message->data.result);
        // A transfer can fail after its status line, say 200 and then a dropped connection; 0
        // keeps that from looking like success.
        response.status = 0;
      }
      Finish(*transfer.job, std::move(response));
      // Removing the handle invalidates message, so its result is read before this. The handle is
      // cleaned up before erase frees the buffers it points to.
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      running.erase(found);
    }
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  for (auto& [easy, transfer] : running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    Finish(*transfer->job, {0, {}, "shutting down"});
  }
}

}  // namespace backend
