#pragma once
// HTTP requests as background tasks of the main loop: the backend fetches on its own thread
// (or the browser's fetch) and the world hands the response to the callback on the main thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

struct HttpRequest {
  std::string url;
  float timeoutSeconds = 10;
  std::string method = "GET";  // "GET" or "POST"
  std::string body{};          // sent with a POST
  std::vector<std::pair<std::string, std::string>> headers{};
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
// Starts the request (its method, headers and body); `onDone` runs on the main thread in a
// later frame, unless `owner` is gone.
void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone, Ref<Object> owner = nullptr);
// Send of a request whose method is left at GET.
void Get(const HttpRequest& request, std::function<void(const HttpResponse&)> onDone, Ref<Object> owner = nullptr);
}  // namespace Http

}  // namespace engine
