#pragma once
// The server's HTTP/1.1 front end: a few threads, each running its own event loop over
// non-blocking sockets, share one listening socket, take the connections (keep-alive
// included), parse the requests with the HTTP library and hand each whole request to the
// handler on the loop's thread. The handler answers at once or later from any thread (once
// the store has replied), so no thread waits on a client or on the store, and thousands of
// idle keep-alive connections cost memory, not threads.
//
// A request the library cannot parse at all is refused by the library itself (a 4xx). A body
// over the limit is not kept: the handler gets the request marked as such and answers it.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/src/HttpExchange.h"

namespace leaderboard {

struct HttpServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free one
  int threads = 4;
  // Several processes listening on one port; the kernel spreads the connections among them.
  bool reusePort = false;
  size_t maxBodyBytes = 4096;
  // An idle keep-alive connection, or a client that stops sending, is closed after this long.
  std::chrono::seconds idleTimeout{30};
};

class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, Respond)>;

  // Listens and starts the threads; throws std::runtime_error when it cannot.
  HttpServer(const HttpServerSettings& settings, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  // Stops taking connections, lets the requests already received get their answers (for up
  // to `grace`; each answer closes its connection), then closes every connection, idle
  // keep-alive ones included.
  void Stop(std::chrono::milliseconds grace);

 private:
  class Loop;

  Handler handler_;
  size_t maxBodyBytes_;
  int listening_ = -1;
  int port_ = 0;
  // Shared with the answers still on their way, which a stopped loop drops.
  std::vector<std::shared_ptr<Loop>> loops_;
  // Requests received and not yet answered in full.
  std::atomic<int> inProgress_{0};
  std::atomic<bool> stopping_{false};
};

}  // namespace leaderboard
