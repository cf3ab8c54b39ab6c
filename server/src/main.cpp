// vantor-leaderboard: the game's leaderboard server. See server/README.md for the routes.
#include <signal.h>

#include <chrono>
#include <iostream>
#include <memory>

#include "server/src/HttpServer.h"
#include "server/src/LeaderboardApi.h"
#include "server/src/ServerOptions.h"
#include "server/src/StoreFactory.h"
#include "server/src/Validation.h"

namespace {

// Long enough for any store call to end, as each has its own timeout.
constexpr std::chrono::seconds kStopGrace{10};

}  // namespace

int main(int argc, char** argv) {
  using namespace leaderboard;
  std::string message;
  std::optional<ServerOptions> options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), message);
  if (!options) {
    bool help = message == ServerUsage();
    (help ? std::cout : std::cerr) << message;
    return help ? 0 : 2;
  }

  // SIGINT and SIGTERM are taken by sigwait below, blocked in every thread (the server's
  // threads inherit the mask), so that no handler runs inside the library.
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

  LeaderboardApi api(*store, options->api);
  HttpServerSettings http;
  http.host = options->host;
  http.port = options->port;
  http.threads = options->threads;
  http.reusePort = options->reusePort;
  http.maxBodyBytes = kMaxBodyBytes;
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(
        http, [&api](const HttpRequest& request, Respond respond) { api.Handle(request, std::move(respond)); });
  } catch (const std::exception& error) {
    std::cerr << "vantor-leaderboard: " << error.what() << "\n";
    return 1;
  }
  std::cout << "vantor-leaderboard: listening on http://" << options->host << ":" << server->port() << " with "
            << options->store << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  // Requests already begun get their answers (a submission its acknowledgement); idle
  // keep-alive connections are closed at once.
  server->Stop(kStopGrace);
  return 0;
}
