/*
 * Serves canned HTTP answers over plain POSIX sockets on one background thread. The constructor
 * binds and listens before it starts that thread, which polls for clients and handles each
 * accepted connection in turn until the destructor raises the stop flag. Ordinary answers close
 * their connection, while silent ones are parked in a list that the destructor closes after
 * joining the thread. That order matters, because the list and the listening socket have no lock.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {

// Returns a bound socket that is not yet listening, which the caller must close, and writes the
// port it got to the reference.
int BindLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the kernel picks a free port
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot bind a loopback socket");
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

void SendAll(int connection, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // already hung up into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LoopbackServer::LoopbackServer() {
  listener_ = BindLoopback(port_);
  // Once this returns, the kernel queues connections, so a client may connect before the thread
  // has polled for the first time.
  listen(listener_, 16);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  thread_.join();
  for (int connection : heldOpen_) close(connection);
  close(listener_);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::UnusedPort() {
  int port = 0;
  close(BindLoopback(port));
  return port;
}

void LoopbackServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 20 ms timeout lets an idle loop notice stopping_ soon; an endless wait would block the
    // destructor's join.
    if (poll(&waiting, 1, 20) <= 0) continue;
    int connection = accept(listener_, nullptr, nullptr);
    if (connection >= 0) Answer(connection);
  }
}

void LoopbackServer::Answer(int connection) {
  std::string request;
  char buffer[1024];
  // A request may arrive in several pieces, and the last one read here may already hold part of
  // the body.
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // The trailing space ends the path, so "GET /slower " does not match.
  if (request.rfind("GET /slow ", 0) == 0) {
    heldOpen_.push_back(connection);
    return;
  }
  if (request.rfind("POST /echo ", 0) == 0) {
    EchoPost(connection, request);
    return;
  }
  bool hello = request.rfind("GET /hello ", 0) == 0;
  std::string body = hello ? "hello" : "not here";
  SendAll(connection, std::string(hello ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                          "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
  close(connection);
}

void LoopbackServer::EchoPost(int connection, std::string request) {
  auto header = [&request](const std::string& name) {
    size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return std::string();
    // The 4 skips the line break before the name and the colon and space after it: for X-Test the
    // value begins 10 characters past the match.
    size_t begin = at + name.size() + 4;
    return request.substr(begin, request.find("\r\n", begin) - begin);
  };
  size_t length = std::stoul(header("Content-Length").empty() ? "0" : header("Content-Length"));
  size_t bodyStart = request.find("\r\n\r\n") + 4;
  char buffer[1024];
  // Counts body bytes that came along with the headers, so only the remainder is awaited.
  while (request.size() < bodyStart + length) {
    ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::string body = header("X-Test") + "|" + request.substr(bodyStart, length);
  SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
  close(connection);
}
