#include "server/src/StoreFactory.h"

#include <charconv>

#include "server/src/RedisBoardStore.h"
#include "server/src/SqliteBoardStore.h"

namespace leaderboard {

std::unique_ptr<BoardStore> OpenStore(const std::string& location, const std::vector<std::string>& globalBoards) {
  const std::string sqlite = "sqlite:";
  const std::string redis = "redis://";
  if (location.rfind(sqlite, 0) == 0 && location.size() > sqlite.size())
    return std::make_unique<SqliteBoardStore>(location.substr(sqlite.size()));
  if (location.rfind(redis, 0) == 0) {
    std::string address = location.substr(redis.size());
    size_t colon = address.rfind(':');
    int port = 6379;
    std::string host = address.substr(0, colon);
    if (colon != std::string::npos) {
      std::string digits = address.substr(colon + 1);
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
      if (error != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535)
        throw std::invalid_argument("bad port in " + location);
    }
    if (host.empty()) throw std::invalid_argument("no host in " + location);
    std::vector<std::string> boards = {"8", "9", "10", "11"};
    for (const std::string& id : globalBoards) boards.push_back("global:" + id);
    return std::make_unique<RedisBoardStore>(host, port, boards);
  }
  throw std::invalid_argument("unknown store " + location + " (sqlite:PATH or redis://HOST:PORT)");
}

}  // namespace leaderboard
