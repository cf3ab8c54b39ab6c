#pragma once
// A tiny HTTP server on a free loopback port, run on its own thread for the HTTP tests.
// GET /hello answers 200 "hello", POST /echo answers its X-Test header and body as
// "HEADER|BODY", GET /slow never answers (the connection stays open until the
// server stops), anything else 404. Also finds a loopback port with no listener on it.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  int port() const { return port_; }
  std::string Url(const std::string& path) const;
  // A port that was free a moment ago and has no listener: connecting to it is refused.
  static int UnusedPort();

 private:
  void Serve();
  void Answer(int connection);
  void EchoPost(int connection, std::string request);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<int> heldOpen_;
  std::thread thread_;
};
