// vantor-leaderboard: the game's leaderboard server. See server/README.md for the routes.
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <iostream>
#include <thread>

#include "server/src/LeaderboardApi.h"
#include "server/src/ServerOptions.h"
#include "server/src/StoreFactory.h"

int main(int argc, char** argv) {
  using namespace leaderboard;
  std::string message;
  std::optional<ServerOptions> options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), message);
  if (!options) {
    bool help = message == ServerUsage();
    (help ? std::cout : std::cerr) << message;
    return help ? 0 : 2;
  }

  // SIGINT and SIGTERM stop the server from a thread of its own, after every worker is started
  // with the signals blocked, so that no handler runs inside the library.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<BoardStore> store;
  try {
    store = OpenStore(options->store, options->api.globalBoards);
  } catch (const std::exception& error) {
    std::cerr << "vantor-leaderboard: " << error.what() << "\n";
    return 1;
  }

  httplib::Server server;
  int threads = options->threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000000);
  server.set_keep_alive_timeout(30);
  server.set_read_timeout(10);
  server.set_write_timeout(10);
  if (options->reusePort) {
    // Several processes on one port: the kernel spreads the connections among them.
    server.set_socket_options([](int socket) {
      int on = 1;
      setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
      setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on));
    });
  }
  LeaderboardApi api(*store, options->api);
  api.Mount(server);

  int port = options->port;
  if (port == 0) {
    port = server.bind_to_any_port(options->host);
  } else if (!server.bind_to_port(options->host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "vantor-leaderboard: cannot listen on " << options->host << ":" << options->port << "\n";
    return 1;
  }
  std::cout << "vantor-leaderboard: listening on http://" << options->host << ":" << port << " with "
            << options->store << std::endl;

  std::thread stopper([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  });
  stopper.detach();
  bool clean = server.listen_after_bind();
  return clean ? 0 : 1;
}
