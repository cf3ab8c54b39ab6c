/*
 * Chooses the store by the prefix of the location and builds it. A SQLite location passes its path
 * straight on, while a Redis one is split at commas and each part parsed by ParseRedisAddress. A
 * malformed location throws before a store is built.
 */
#include "server/src/StoreFactory.h"

#include <charconv>

#include "server/src/RedisBoardStore.h"
#include "server/src/SqliteBoardStore.h"

namespace leaderboard {

namespace {

// Splits at the last colon: "db1:7000" gives db1 and 7000, and plain "db1" keeps port 6379. The
// full location is passed along for the error messages.
RedisAddress ParseRedisAddress(const std::string& address, const std::string& location) {
  size_t colon = address.rfind(':');
  RedisAddress parsed{address.substr(0, colon), 6379};
  if (colon != std::string::npos) {
    std::string digits = address.substr(colon + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed.port);
    if (error != std::errc() || end != digits.data() + digits.size() || parsed.port <= 0 || parsed.port > 65535)
      throw std::invalid_argument("bad port in " + location);
  }
  if (parsed.host.empty()) throw std::invalid_argument("no host in " + location);
  return parsed;
}

}  // namespace

std::unique_ptr<BoardStore> OpenStore(const std::string& location, const std::vector<std::string>& globalBoards) {
  const std::string sqlite = "sqlite:";
  const std::string redis = "redis://";
  if (location.rfind(sqlite, 0) == 0 && location.size() > sqlite.size())
    return std::make_unique<SqliteBoardStore>(location.substr(sqlite.size()));
  if (location.rfind(redis, 0) == 0) {
    std::vector<RedisAddress> instances;
    std::string list = location.substr(redis.size());
    for (size_t start = 0;;) {
      size_t comma = list.find(',', start);
      // For the last part comma is npos, and substr cuts the oversized length at the end of the
      // list. An empty part, as in "a,,b", is refused for having no host.
      instances.push_back(ParseRedisAddress(list.substr(start, comma - start), location));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // The same four numbers that ParseVariant accepts, followed by the global boards under their
    // own prefix.
    std::vector<std::string> boards = {"8", "9", "10", "11"};
    for (const std::string& id : globalBoards) boards.push_back("global:" + id);
    return std::make_unique<RedisBoardStore>(instances, boards);
  }
  throw std::invalid_argument("unknown store " + location + " (sqlite:PATH or redis://HOST:PORT[,HOST:PORT]...)");
}

}  // namespace leaderboard
