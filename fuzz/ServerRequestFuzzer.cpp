// The leaderboard server on any bytes a client may send: the input is the raw request (request
// line, headers, body), sent over a loopback connection to the server's own front end and
// handlers on a SQLite store in a temporary folder. One player with a known token is
// registered up front, so that inputs carrying "Authorization: Bearer <kToken>" reach the
// routes behind the login. Whatever comes in, the answer must be a 2xx, a 4xx or a 503.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/TemporaryFolder.h"
#include "server/src/HttpServer.h"
#include "server/src/LeaderboardApi.h"
#include "server/src/SqliteBoardStore.h"
#include "server/src/Tokens.h"
#include "server/src/Validation.h"

namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Waits up to 900 ms for the socket to be ready, through interrupting signals.
bool Wait(int fd, short events) {
  pollfd ready{fd, events, 0};
  int count;
  while ((count = poll(&ready, 1, 900)) < 0 && errno == EINTR) {
  }
  return count > 0;
}

int ConnectError(int fd) {
  int error = 0;
  socklen_t length = sizeof(error);
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
  return error;
}

struct Server {
  fuzz::TemporaryFolder folder{"vantor-fuzz-server"};
  leaderboard::SqliteBoardStore store{(folder.path() / "boards.sqlite").string(),
                                      leaderboard::SqliteBoardStore::Durability::Bulk};
  leaderboard::LeaderboardApi api{store, {{"fuzz"}, 1 << 30, 1 << 30, 1 << 30}};
  leaderboard::HttpServer http{{"127.0.0.1", 0, 1, false, leaderboard::kMaxBodyBytes},
                               [this](const leaderboard::HttpRequest& request, leaderboard::Respond respond) {
                                 api.Handle(request, std::move(respond));
                               }};

  Server() { store.AddPlayer({std::string(32, 'b'), "Ada"}, leaderboard::Sha256Hex(kToken)); }

  // Sends the bytes, ends the sending side and reads what comes back until the server closes.
  std::string Answer(const std::string& request) const {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(http.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // libFuzzer's timer signal may interrupt the connect, which then goes on by itself.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 &&
        !(errno == EINTR && Wait(fd, POLLOUT) && ConnectError(fd) == 0)) {
      std::perror("connect");
      std::abort();
    }
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    // Reset rather than closed: thousands of connections a second would otherwise leave their
    // ports waiting (TIME_WAIT) until none is free.
    const linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    std::string answer;
    char buffer[8192];
    while (Wait(fd, POLLIN)) {
      ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
      if (count <= 0) break;
      answer.append(buffer, static_cast<size_t>(count));
    }
    close(fd);
    return answer;
  }
};

// "HTTP/1.1 200 OK": the status, or 0 when no status line was written. The library refuses a
// request it cannot parse in the version the request claimed ("HTTP/1.10 400 ...").
int StatusOf(const std::string& answer) {
  const size_t space = answer.find(' ');
  if (answer.compare(0, 5, "HTTP/") != 0 || space == std::string::npos || space > 12) return 0;
  return std::atoi(answer.substr(space + 1, 3).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Server server;
  const std::string answer = server.Answer(std::string(reinterpret_cast<const char*>(data), size));
  // Nothing at all comes back for bytes that stop before a request's head is complete.
  if (answer.empty()) return 0;
  const int status = StatusOf(answer);
  const bool expected = (status >= 200 && status < 300) || (status >= 400 && status < 500) || status == 503;
  if (!expected) std::abort();
  return 0;
}
