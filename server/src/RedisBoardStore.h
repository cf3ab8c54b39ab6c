#pragma once
// The store for more than one machine: Redis, shared by any number of server processes.
// Each board is a sorted set plus two hashes (the member of each player, their names) and a
// sequence counter, all under one hash tag so that a Redis Cluster keeps a board in one slot
// and a board's update runs as one atomic script. Equal scores are ordered by the member,
// which starts with the inverted sequence number of the moment the best was reached.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/src/BoardStore.h"

struct redisContext;

namespace leaderboard {

struct Script;

class RedisBoardStore : public BoardStore {
 public:
  // `boards` are the boards a rename must reach. Throws StoreUnavailable when Redis cannot be
  // reached.
  RedisBoardStore(std::string host, int port, std::vector<std::string> boards);
  ~RedisBoardStore() override;

  void AddPlayer(const Player& player, const std::string& tokenHash) override;
  std::optional<Player> PlayerForToken(const std::string& tokenHash) override;
  void Rename(const Player& renamed, const std::string& tokenHash) override;
  void Record(const std::string& board, const Player& player, std::int64_t score) override;
  Standing Submit(const StandingQuery& query, std::int64_t score) override;
  Standing Read(const StandingQuery& query) override;
  std::vector<RankedEntry> Leaders(const std::string& board, int count) override;

  // The digest of the script behind Submit and Read, for measuring raw Redis on the same work.
  const std::string& StandingScriptDigest() const;

 private:
  class Lease;
  Lease Connect();
  Standing RunStanding(const StandingQuery& query, const std::string& score);
  std::string Load(Lease& lease, const char* source);
  std::string Address() const;

  std::string host_;
  int port_;
  std::vector<std::string> boards_;
  std::unique_ptr<Script> standingScript_;
  // Owned, so that a constructor that throws after connecting still closes its connection.
  struct ContextDeleter {
    void operator()(redisContext* context) const;
  };
  std::mutex idleMutex_;
  std::vector<std::unique_ptr<redisContext, ContextDeleter>> idle_;
};

}  // namespace leaderboard
