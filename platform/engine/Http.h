#pragma once
// HTTP GET as a background task of the main loop: the backend fetches on its own thread (or
// the browser's fetch) and the world hands the response to the callback on the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

struct HttpRequest {
  std::string url;
  float timeoutSeconds = 10;
};

struct HttpResponse {
  long status = 0;        // HTTP status; 0 when no answer came
  std::string body;
  std::string error;      // empty when the transfer itself worked (a 404 is not an error here)
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Filled by the backend; `done` is set last, after `response` is complete.
struct HttpJob {
  std::atomic<bool> done{false};
  HttpResponse response;
};

namespace Http {
// Starts a GET; `onDone` runs on the main thread in a later frame, unless `owner` is gone.
void Get(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone, Ref<Object> owner = nullptr);
}  // namespace Http

}  // namespace engine
