/*
 * Runs real server programs as child processes and talks to them over loopback sockets.
 * ChildProcess forks and reaps one program; RedisServer and LeaderboardServer each hold one, and
 * their constructors return only once the program answers a PING or has printed its address.
 * StoreUnderTest owns a temporary folder with the Redis servers that keep data in it, and builds
 * the store location that a LeaderboardServer is started with. Api then sends HTTP requests to
 * that server through its own client.
 */
#include "tests/server/ServerProcess.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

namespace servertest {

// With a non-null stdoutPipe the caller receives the read end and has to close it; with null the
// child keeps the parent's stdout. A program that can't be executed does not throw here: the fork
// has succeeded, so it shows up later as a child that exited with 127.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, int* stdoutPipe) {
  int pipeEnds[2] = {-1, -1};
  if (stdoutPipe && pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    if (stdoutPipe) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      // Once stdout is a copy of the write end, both original descriptors are surplus and would
      // otherwise be inherited by the executed program.
      close(pipeEnds[0]);
      close(pipeEnds[1]);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the argument list by its null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which exit would run and flush a second time.
    _exit(127);
  }
  if (stdoutPipe) {
    // While the parent holds a write end, reading the pipe never reports its end, even after the
    // child has died.
    close(pipeEnds[1]);
    *stdoutPipe = pipeEnds[0];
  }
}

ChildProcess::~ChildProcess() { Stop(); }

// The source gives up its pid, so its destructor signals and waits for nothing.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The process held so far is ended before its pid is overwritten; otherwise nothing would be
    // left to stop or reap it.
    Stop();
    pid_ = other.pid_;
    other.pid_ = -1;
  }
  return *this;
}

void ChildProcess::Wait() {
  // The guard matters because waitpid and kill give -1 a wider meaning: any child, and every
  // process that may be signalled.
  if (pid_ <= 0) return;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

void ChildProcess::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
  Wait();
}

// The wait has no limit, so a child that ignores SIGTERM blocks here and in the destructor.
// StopsWithin is the bounded form.
void ChildProcess::Stop() {
  if (pid_ > 0) kill(pid_, SIGTERM);
  Wait();
}

bool ChildProcess::StopsWithin(std::chrono::seconds bound) {
  if (pid_ <= 0) return true;
  kill(pid_, SIGTERM);
  // On a timeout pid_ is kept, so a later Kill or the destructor still deals with the process.
  return ExitsWithin(bound).has_value();
}

// The result is the raw wait status, to be read with WIFEXITED and WEXITSTATUS: an exit code of 1
// arrives as 256 on Linux. None also comes back when there is no process to wait for.
std::optional<int> ChildProcess::ExitsWithin(std::chrono::seconds bound) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  // WNOHANG gives 0 while the child runs. The child is asked before the clock, so even a bound of
  // zero notices one that has already exited.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  return status;
}

int ConnectToLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string RawExchange(int port, const std::string& bytes, bool endSending) {
  int fd = ConnectToLoopback(port);
  if (fd < 0) return "";
  // The timeout limits each recv, not the exchange as a whole: every piece that arrives starts a
  // new 5 s.
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  // Without MSG_NOSIGNAL, sending to a peer that has already closed would raise SIGPIPE and end
  // the test program.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  // Only the sending half closes: the server sees the end of the input while its reply can still
  // be read.
  if (endSending) shutdown(fd, SHUT_WR);
  std::string reply;
  char buffer[4096];
  ssize_t count;
  while ((count = recv(fd, buffer, sizeof(buffer), 0)) > 0) reply.append(buffer, static_cast<size_t>(count));
  close(fd);
  return reply;
}

int ListenOnLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, which lets the kernel choose a free one; getsockname reads the
  // choice back. The caller owns the returned socket.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  listen(fd, 8);
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// The port is released before it is returned, so another program may take it first. RedisServer
// therefore picks a new one on each attempt.
int FreeLoopbackPort() {
  int port = 0;
  close(ListenOnLoopback(port));
  return port;
}

namespace {

// A Redis accepts connections while it reads its data back, but answers LOADING until done:
// it is ready once a PING gets its PONG.
bool AnswersPing(int port) {
  int fd = ConnectToLoopback(port);
  if (fd < 0) return false;
  timeval timeout{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  char reply[64] = {};
  // One byte of the zeroed buffer stays unread, so the reply is always a terminated string. The
  // rfind from position 0 is a prefix test, which a LOADING error fails.
  bool ready = send(fd, "PING\r\n", 6, MSG_NOSIGNAL) == 6 && recv(fd, reply, sizeof(reply) - 1, 0) > 0 &&
               std::string(reply).rfind("+PONG", 0) == 0;
  close(fd);
  return ready;
}

// Readiness is polled with a generous bound: a loaded CI machine may take seconds to start.
constexpr auto kStartBound = std::chrono::seconds(30);

}  // namespace

// Makes up to three attempts of at most 30 s each. Port 0 means a fresh port each time, while a
// given port is kept, as a restart on the same address needs.
RedisServer::RedisServer(std::filesystem::path folder, int port) : folder_(std::move(folder)), port_(port) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (port == 0) port_ = FreeLoopbackPort();
    process_ = ChildProcess({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--dir",
                             folder_.string(), "--appendonly", "yes", "--appendfsync", "always", "--save", "",
                             "--logfile", (folder_ / "redis.log").string()},
                            nullptr);
    auto deadline = std::chrono::steady_clock::now() + kStartBound;
    while (std::chrono::steady_clock::now() < deadline) {
      if (AnswersPing(port_)) return;
      int status = 0;
      if (waitpid(process_.pid(), &status, WNOHANG) == process_.pid()) break;  // exited: port taken?
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  throw std::runtime_error("redis-server did not start (is it installed? scripts/setup.sh installs it)");
}

LeaderboardServer::LeaderboardServer(const std::string& storeSpec, std::vector<std::string> extraArgs) {
  std::vector<std::string> argv = {VANTOR_LEADERBOARD_BINARY, "--port", "0", "--store", storeSpec, "--threads", "16"};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  int output = -1;
  process_ = ChildProcess(argv, &output);
  // The server prints "... listening on http://127.0.0.1:PORT with STORE" once it accepts.
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + kStartBound;
  // The line may arrive in pieces, so they are gathered up to the newline. Polling for 100 ms at a
  // time lets the deadline be checked while the server is silent.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{output, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    char buffer[256];
    ssize_t count = read(output, buffer, sizeof(buffer));
    if (count <= 0) break;
    line.append(buffer, static_cast<size_t>(count));
  }
  close(output);
  const std::string marker = "http://127.0.0.1:";
  size_t at = line.find(marker);
  // process_ is a complete member by now, so its destructor stops the child when this throws.
  if (at == std::string::npos) throw std::runtime_error("vantor-leaderboard did not start: " + line);
  // stoi stops at the first character that is no digit: "8123 with sqlite" gives 8123.
  port_ = std::stoi(line.substr(at + marker.size()));
}

httplib::Client LeaderboardServer::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_read_timeout(30);
  return client;
}

std::vector<std::string> NoRateLimits() {
  return {"--rate-address", "0", "--rate-token", "0", "--rate-register", "0"};
}

StoreUnderTest::StoreUnderTest(const std::string& kind) : kind_(kind) {
  std::random_device random;
  folder_ = std::filesystem::temp_directory_path() / ("vantor-server-test-" + std::to_string(random()));
  std::filesystem::create_directories(folder_);
  if (kind == "sqlite") {
    location_ = "sqlite:" + (folder_ / "boards.db").string();
    return;
  }
  const int instances = kind == "redis_sharded" ? 3 : 1;
  location_ = "redis://";
  for (int i = 0; i < instances; ++i) {
    std::filesystem::path data = folder_ / ("redis-" + std::to_string(i));
    std::filesystem::create_directories(data);
    redis_.push_back(std::make_unique<RedisServer>(data));
    location_ += (i ? ",127.0.0.1:" : "127.0.0.1:") + std::to_string(redis_.back()->port());
  }
}

StoreUnderTest::~StoreUnderTest() {
  // The servers have to stop before their folder goes, since they write their logs and append-only
  // files there.
  redis_.clear();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// All servers are down before the first one returns, so the store is lost as a whole. Each comes
// back on its old port and folder, which keeps location_ valid and lets Redis replay its file.
// With sqlite the list is empty and nothing happens.
void StoreUnderTest::KillAndRestart() {
  for (auto& redis : redis_) redis->Kill();
  for (size_t i = 0; i < redis_.size(); ++i) {
    int port = redis_[i]->port();
    redis_[i].reset();
    redis_[i] = std::make_unique<RedisServer>(folder_ / ("redis-" + std::to_string(i)), port);
  }
}

// A request without any HTTP reply gives status 0. A body that is not JSON gives a discarded json
// value instead of an exception, and text keeps the raw body either way.
Answer Api::Post(const std::string& path, const std::string& body, const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  auto result = client_.Post(path.c_str(), headers, body, "application/json");
  if (!result) return {};
  return {result->status, nlohmann::json::parse(result->body, nullptr, false), result->body};
}

Answer Api::Get(const std::string& path, const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  auto result = client_.Get(path.c_str(), headers);
  if (!result) return {};
  return {result->status, nlohmann::json::parse(result->body, nullptr, false), result->body};
}

std::string Api::Register(const std::string& name) {
  Answer answer = Post("/v1/players", nlohmann::json{{"name", name}}.dump());
  if (answer.status != 201) throw std::runtime_error("register failed: " + answer.text);
  return answer.body["token"];
}

Answer Api::Submit(const std::string& token, int variant, std::int64_t score, int leaders, int around) {
  return Post("/v1/boards/" + std::to_string(variant) + "/scores",
              nlohmann::json{{"score", score}, {"leaders", leaders}, {"around", around}}.dump(), token);
}

}  // namespace servertest
