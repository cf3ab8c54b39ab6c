#pragma once
// The real programs the server tests run against: vantor-leaderboard started on a free
// loopback port, and a redis-server of its own in a temporary folder. Both are stopped (or
// killed, for the crash tests) by their owner; a test never reuses another test's processes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace servertest {

// A child process; killed with SIGKILL by Kill(), stopped with SIGTERM when destroyed.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const std::vector<std::string>& argv, int* stdoutPipe);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  void Kill();
  void Stop();
  // Sends SIGTERM and waits up to `bound` for the process to exit; true when it did.
  bool StopsWithin(std::chrono::seconds bound);
  // Waits up to `bound` for the process to end by itself; its wait status, or none.
  std::optional<int> ExitsWithin(std::chrono::seconds bound);
  pid_t pid() const { return pid_; }

 private:
  void Wait();
  pid_t pid_ = -1;
};

int FreeLoopbackPort();
// A socket connected to the loopback port, or -1 when nothing listens there.
int ConnectToLoopback(int port);
// Sends raw bytes on a fresh connection, then (when `endSending`) ends the sending side, and
// returns whatever comes back before the server closes (or 5 s pass).
std::string RawExchange(int port, const std::string& bytes, bool endSending = true);
// A listening socket on a free loopback port, which goes to `port`.
int ListenOnLoopback(int& port);

class RedisServer {
 public:
  // Append-only with an fsync on every write, so that what Redis acknowledged survives a kill.
  explicit RedisServer(std::filesystem::path folder, int port = 0);
  std::string StoreLocation() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  void Kill() { process_.Kill(); }

 private:
  std::filesystem::path folder_;
  int port_;
  ChildProcess process_;
};

class LeaderboardServer {
 public:
  LeaderboardServer(const std::string& storeSpec, std::vector<std::string> extraArgs = {});
  int port() const { return port_; }
  httplib::Client Client() const;
  void Kill() { process_.Kill(); }
  ChildProcess& process() { return process_; }

 private:
  int port_ = 0;
  ChildProcess process_;
};

// The options that lift every rate limit: most tests send far more than a player would.
std::vector<std::string> NoRateLimits();

// A store of the given kind in its own temporary folder: "sqlite", "redis", or "redis_sharded"
// (the boards spread over three Redis servers, so that two variants share one and the others
// have one each).
class StoreUnderTest {
 public:
  StoreUnderTest(const std::string& kind);
  ~StoreUnderTest();
  const std::string& location() const { return location_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Kills the store's own processes, if it has any, and starts them again on the same data.
  void KillAndRestart();

 private:
  std::string kind_;
  std::filesystem::path folder_;
  std::string location_;
  std::vector<std::unique_ptr<RedisServer>> redis_;
};

// A thin client for the routes, returning status and parsed body (null when not JSON).
struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string text;
};

class Api {
 public:
  explicit Api(const LeaderboardServer& server) : client_(server.Client()) {}
  Answer Post(const std::string& path, const std::string& body, const std::string& token = "");
  Answer Get(const std::string& path, const std::string& token = "");
  std::string Register(const std::string& name);  // returns the token
  Answer Submit(const std::string& token, int variant, std::int64_t score, int leaders = 10, int around = 2);

 private:
  httplib::Client client_;
};

}  // namespace servertest
