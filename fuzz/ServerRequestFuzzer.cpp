// The leaderboard server on any bytes a client may send: the input is the raw request (request
// line, headers, body), parsed, routed and answered by the server's own handlers on a SQLite
// store in a temporary folder, with no socket in between. One player with a known token is
// registered up front, so that inputs carrying "Authorization: Bearer <kToken>" reach the
// routes behind the login. Whatever comes in, the answer must be a 2xx, a 4xx or a 503.

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/TemporaryFolder.h"
#include "server/src/LeaderboardApi.h"
#include "server/src/SqliteBoardStore.h"
#include "server/src/Tokens.h"

namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Reads the request from memory and keeps what the server writes back.
class MemoryStream : public httplib::Stream {
 public:
  explicit MemoryStream(std::string request) : request_(std::move(request)) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const size_t count = std::min(size, request_.size() - position_);
    request_.copy(ptr, count, position_);
    position_ += count;
    return static_cast<ssize_t>(count);
  }
  ssize_t write(const char* ptr, size_t size) override {
    answer.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "203.0.113.7";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string answer;

 private:
  std::string request_;
  size_t position_ = 0;
};

class InMemoryServer : public httplib::Server {
 public:
  std::string Answer(std::string request) {
    MemoryStream stream(std::move(request));
    bool closed = false;
    process_request(stream, true, closed, [](httplib::Request&) {});
    return stream.answer;
  }
};

struct Server {
  fuzz::TemporaryFolder folder{"vantor-fuzz-server"};
  leaderboard::SqliteBoardStore store{(folder.path() / "boards.sqlite").string(),
                                      leaderboard::SqliteBoardStore::Durability::Bulk};
  leaderboard::LeaderboardApi api{store, {{"fuzz"}, 1 << 30, 1 << 30, 1 << 30}};
  InMemoryServer http;

  Server() {
    store.AddPlayer({std::string(32, 'b'), "Ada"}, leaderboard::Sha256Hex(kToken));
    api.Mount(http);
  }
};

// "HTTP/1.1 200 OK": the status, or 0 when no status line was written.
int StatusOf(const std::string& answer) {
  if (answer.compare(0, 9, "HTTP/1.1 ") != 0 || answer.size() < 12) return 0;
  return std::atoi(answer.substr(9, 3).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  const std::string answer = server.http.Answer(std::string(reinterpret_cast<const char*>(data), size));
  const int status = StatusOf(answer);
  // Nothing at all is written only for a request whose bytes stop before its head is complete.
  if (answer.empty()) return 0;
  const bool expected = (status >= 200 && status < 300) || (status >= 400 && status < 500) || status == 503;
  if (!expected) std::abort();
  return 0;
}
