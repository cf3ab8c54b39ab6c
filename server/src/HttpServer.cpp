#include "server/src/HttpServer.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/http_struct.h>
#include <event2/keyvalq_struct.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace leaderboard {

namespace {

// A request head the library keeps whole; a larger one is refused by it. Bodies up to this
// size are read (and over our own limit answered by the handler); larger ones the library
// refuses itself.
constexpr ev_ssize_t kMaxHeadBytes = 32 * 1024;
constexpr ev_ssize_t kMaxReadBodyBytes = 64 * 1024;

// The method's name; empty for one the library does not know (whose code is outside its enum,
// so it is compared as a number).
const char* MethodName(unsigned method) {
  static constexpr std::pair<evhttp_cmd_type, const char*> kNames[] = {
      {EVHTTP_REQ_GET, "GET"},       {EVHTTP_REQ_POST, "POST"},   {EVHTTP_REQ_HEAD, "HEAD"},
      {EVHTTP_REQ_PUT, "PUT"},       {EVHTTP_REQ_DELETE, "DELETE"}, {EVHTTP_REQ_OPTIONS, "OPTIONS"},
      {EVHTTP_REQ_TRACE, "TRACE"},   {EVHTTP_REQ_CONNECT, "CONNECT"}, {EVHTTP_REQ_PATCH, "PATCH"},
  };
  for (const auto& [code, name] : kNames)
    if (static_cast<unsigned>(code) == method) return name;
  return "";
}

std::string Decoded(const char* text) {
  if (!text) return "";
  size_t size = 0;
  char* decoded = evhttp_uridecode(text, 0, &size);
  if (!decoded) return "";
  std::string result(decoded, size);
  std::free(decoded);
  return result;
}

// The request as the routes see it; the body only up to `maxBody` bytes.
HttpRequest Parsed(evhttp_request* raw, size_t maxBody) {
  HttpRequest request;
  request.method = MethodName(static_cast<unsigned>(evhttp_request_get_command(raw)));
  if (const evhttp_uri* uri = evhttp_request_get_evhttp_uri(raw)) {
    request.path = Decoded(evhttp_uri_get_path(uri));
    if (const char* query = evhttp_uri_get_query(uri)) {
      evkeyvalq pairs;
      pairs.tqh_first = nullptr;
      pairs.tqh_last = &pairs.tqh_first;
      if (evhttp_parse_query_str(query, &pairs) == 0)
        for (evkeyval* pair = pairs.tqh_first; pair; pair = pair->next.tqe_next)
          request.query.emplace_back(pair->key, pair->value);
      evhttp_clear_headers(&pairs);
    }
  }
  if (const char* authorization = evhttp_find_header(evhttp_request_get_input_headers(raw), "Authorization"))
    request.authorization = authorization;
  char* address = nullptr;
  ev_uint16_t port = 0;
  evhttp_connection_get_peer(evhttp_request_get_connection(raw), &address, &port);
  if (address) request.remoteAddress = address;
  evbuffer* body = evhttp_request_get_input_buffer(raw);
  const size_t size = evbuffer_get_length(body);
  if (size > maxBody) {
    request.bodyTooLarge = true;
  } else {
    request.body.resize(size);
    evbuffer_copyout(body, request.body.data(), size);
  }
  return request;
}

}  // namespace

// One thread and its event loop. Everything the library does for a connection happens on
// the loop's thread; other threads hand it work through Post().
class HttpServer::Loop : public std::enable_shared_from_this<Loop> {
 public:
  Loop(HttpServer& server, int listening, const HttpServerSettings& settings) : server_(server) {
    base_ = event_base_new();
    http_ = base_ ? evhttp_new(base_) : nullptr;
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!http_ || wake_ < 0) throw std::runtime_error("cannot start an event loop");
    evhttp_set_timeout(http_, static_cast<int>(settings.idleTimeout.count()));
    evhttp_set_max_headers_size(http_, kMaxHeadBytes);
    evhttp_set_max_body_size(http_, kMaxReadBodyBytes);
    // Every method, also one the library does not know, reaches the routes, which refuse what
    // they do not serve with a 404 of their own (the library would answer 501).
    evhttp_set_allowed_methods(http_, 0xffff);
    evhttp_set_gencb(http_, &Loop::OnRequest, this);
    // Each loop accepts on a copy of the listening socket, closed when it stops accepting.
    const int own = dup(listening);
    bound_ = own >= 0 ? evhttp_accept_socket_with_handle(http_, own) : nullptr;
    if (!bound_) throw std::runtime_error("cannot accept connections");
    wakeEvent_ = event_new(base_, wake_, EV_READ | EV_PERSIST, &Loop::OnWake, this);
    event_add(wakeEvent_, nullptr);
  }

  // Once the loop is owned by a shared pointer, which the answers on their way hold weakly.
  void Start() {
    thread_ = std::thread([this] {
      current_ = this;
      event_base_dispatch(base_);
    });
  }

  // Ends the loop and closes every connection left; from any thread but the loop's own.
  void Shutdown() {
    if (!thread_.joinable()) return;
    Post([this] { event_base_loopbreak(base_); });
    thread_.join();
    event_free(wakeEvent_);
    evhttp_free(http_);
    event_base_free(base_);
  }

  ~Loop() {
    Shutdown();
    close(wake_);
  }

  // Runs `task` on the loop's thread.
  void Post(std::function<void()> task) {
    bool wasEmpty;
    {
      std::lock_guard<std::mutex> lock(tasksMutex_);
      wasEmpty = tasks_.empty();
      tasks_.push_back(std::move(task));
    }
    if (wasEmpty) {
      const std::uint64_t one = 1;
      [[maybe_unused]] ssize_t written = write(wake_, &one, sizeof(one));
    }
  }

  // Waits until the loop no longer accepts connections.
  void StopAccepting() {
    std::promise<void> done;
    Post([this, &done] {
      evhttp_del_accept_socket(http_, bound_);
      done.set_value();
    });
    done.get_future().wait();
  }

 private:
  // A request the handler has not answered, by its connection (which carries one at a time).
  struct Pending {
    evhttp_request* request;
    std::uint64_t serial;
    bool closeAfter;
    bool head;  // answered without a body
    bool answered;
  };

  static void OnRequest(evhttp_request* raw, void* self) {
    Loop& loop = *static_cast<Loop*>(self);
    evhttp_connection* connection = evhttp_request_get_connection(raw);
    const std::uint64_t serial = ++loop.serial_;
    // Every answer speaks HTTP/1.1, whatever version the request claims (the library would
    // echo it); a client before 1.1 keeps its connection only when it asked to.
    const char* connectionHeader = evhttp_find_header(evhttp_request_get_input_headers(raw), "Connection");
    const bool asksKeepAlive = connectionHeader && evutil_ascii_strcasecmp(connectionHeader, "keep-alive") == 0;
    const bool closeAfter = raw->major != 1 || (raw->minor == 0 && !asksKeepAlive);
    raw->major = 1;
    raw->minor = 1;
    const bool head = evhttp_request_get_command(raw) == EVHTTP_REQ_HEAD;
    loop.pending_[connection] = {raw, serial, closeAfter, head, false};
    ++loop.server_.inProgress_;
    evhttp_connection_set_closecb(connection, &Loop::OnClosed, self);
    evhttp_request_set_on_complete_cb(raw, &Loop::OnComplete, self);
    std::weak_ptr<Loop> weak = loop.weak_from_this();
    loop.server_.handler_(Parsed(raw, loop.server_.maxBodyBytes_), [weak, connection, serial](HttpResponse response) {
      std::shared_ptr<Loop> owner = weak.lock();
      if (!owner) return;
      if (current_ == owner.get()) return owner->Send(connection, serial, response);
      Loop* loop = owner.get();
      loop->Post([loop, connection, serial, response = std::move(response)] { loop->Send(connection, serial, response); });
    });
  }

  // Writes the answer, unless the client has gone in the meantime (or it was written).
  void Send(evhttp_connection* connection, std::uint64_t serial, const HttpResponse& response) {
    auto found = pending_.find(connection);
    if (found == pending_.end() || found->second.serial != serial || found->second.answered) return;
    found->second.answered = true;
    evhttp_request* raw = found->second.request;
    evkeyvalq* headers = evhttp_request_get_output_headers(raw);
    for (const auto& [name, value] : response.headers) evhttp_add_header(headers, name.c_str(), value.c_str());
    if (!response.contentType.empty()) evhttp_add_header(headers, "Content-Type", response.contentType.c_str());
    // While stopping, a keep-alive client is also told to go once answered, so that the stop
    // need not wait for it to fall silent.
    if (found->second.closeAfter || server_.stopping_.load()) evhttp_add_header(headers, "Connection", "close");
    // The library would write a body after a HEAD's head, where the client reads the next answer.
    if (found->second.head) return evhttp_send_reply(raw, response.status, nullptr, nullptr);
    evbuffer* body = evbuffer_new();
    evbuffer_add(body, response.body.data(), response.body.size());
    evhttp_send_reply(raw, response.status, nullptr, body);
    evbuffer_free(body);
  }

  void Finished(evhttp_connection* connection) {
    if (pending_.erase(connection)) --server_.inProgress_;
  }

  // The answer has been written out in full.
  static void OnComplete(evhttp_request* raw, void* self) {
    static_cast<Loop*>(self)->Finished(evhttp_request_get_connection(raw));
  }

  // The connection is going away, with the request on it if there still is one.
  static void OnClosed(evhttp_connection* connection, void* self) { static_cast<Loop*>(self)->Finished(connection); }

  static void OnWake(evutil_socket_t fd, short, void* self) {
    Loop& loop = *static_cast<Loop*>(self);
    std::uint64_t count;
    [[maybe_unused]] ssize_t read = ::read(fd, &count, sizeof(count));
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(loop.tasksMutex_);
      tasks.swap(loop.tasks_);
    }
    for (auto& task : tasks) task();
  }

  static thread_local Loop* current_;

  HttpServer& server_;
  event_base* base_ = nullptr;
  evhttp* http_ = nullptr;
  evhttp_bound_socket* bound_ = nullptr;
  int wake_ = -1;
  event* wakeEvent_ = nullptr;
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
  std::unordered_map<evhttp_connection*, Pending> pending_;
  std::uint64_t serial_ = 0;
  std::thread thread_;
};

thread_local HttpServer::Loop* HttpServer::Loop::current_ = nullptr;

namespace {

int Listen(const HttpServerSettings& settings, int& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(settings.port);
  if (getaddrinfo(settings.host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
    throw std::runtime_error("cannot resolve " + settings.host);
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);
  const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (settings.reusePort) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on));
  }
  if (fd < 0 || bind(fd, found->ai_addr, found->ai_addrlen) != 0 || listen(fd, 4096) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot listen on " + settings.host + ":" + service);
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof(bound);
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return fd;
}

}  // namespace

HttpServer::HttpServer(const HttpServerSettings& settings, Handler handler)
    : handler_(std::move(handler)), maxBodyBytes_(settings.maxBodyBytes) {
  listening_ = Listen(settings, port_);
  try {
    for (int i = 0; i < settings.threads; ++i) loops_.push_back(std::make_shared<Loop>(*this, listening_, settings));
  } catch (...) {
    loops_.clear();
    close(listening_);
    throw;
  }
  for (auto& loop : loops_) loop->Start();
}

HttpServer::~HttpServer() {
  for (auto& loop : loops_) loop->Shutdown();
  loops_.clear();
  if (listening_ >= 0) close(listening_);
}

void HttpServer::Stop(std::chrono::milliseconds grace) {
  stopping_ = true;
  for (auto& loop : loops_) loop->StopAccepting();
  close(listening_);
  listening_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (inProgress_.load() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (auto& loop : loops_) loop->Shutdown();
  loops_.clear();
}

}  // namespace leaderboard
