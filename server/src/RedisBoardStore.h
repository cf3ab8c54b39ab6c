#pragma once
// The store for more than one machine: Redis, shared by any number of server processes, on one
// Redis server or spread over several. Each board is a sorted set whose members carry the
// player and their name, a hash from each player to their member, and a sequence counter, all
// under one hash tag so that a Redis Cluster keeps a board in one slot and a board's update
// runs as one atomic script. Equal scores are ordered by the member, which starts with the
// inverted sequence number of the moment the best was reached.
//
// Over several Redis servers, each board lives whole on one of them (the variants in turn, a
// global board where its name hashes) and each login where its token's hash hashes, so that
// every request still costs at most one lookup and a share of one script, and each Redis syncs
// its own log.
// Every server must be given the same list in the same order.
//
// The calls of every request (the login, a board's standing) go through each Redis's
// pipeline, many requests to a round trip, and the standings of one board queued together
// are one script call; the rare ones (registering, renaming, the global
// page) each take a connection of their own, on one of two threads of the store's.

#include <memory>
#include <string>
#include <vector>

#include "server/src/BoardStore.h"
#include "server/src/RedisInstance.h"
#include "server/src/RedisPipeline.h"
#include "server/src/WorkerPool.h"

namespace leaderboard {

class RedisBoardStore : public BoardStore {
 public:
  // `boards` are the boards a rename must reach. Throws StoreUnavailable when a Redis cannot
  // be reached.
  RedisBoardStore(const std::vector<RedisAddress>& instances, std::vector<std::string> boards);
  ~RedisBoardStore() override;

  void AddPlayer(const Player& player, const std::string& tokenHash) override;
  std::optional<Player> PlayerForToken(const std::string& tokenHash) override;
  void Rename(const Player& renamed, const std::string& tokenHash) override;
  void Record(const std::string& board, const Player& player, std::int64_t score) override;
  Standing Submit(const StandingQuery& query, std::int64_t score) override;
  Standing Read(const StandingQuery& query) override;
  std::vector<RankedEntry> Leaders(const std::string& board, int count) override;
  void PlayerForTokenLater(const std::string& tokenHash, Completion<std::optional<Player>> done) override;
  void SubmitLater(const StandingQuery& query, std::int64_t score, Completion<Standing> done) override;
  void ReadLater(const StandingQuery& query, Completion<Standing> done) override;
  void RunBlocking(std::function<void()> call) override;

  // The digest of the script behind Submit and Read, for measuring raw Redis on the same work.
  const std::string& StandingScriptDigest() const;

 private:
  size_t IndexOfBoard(const std::string& board) const;
  size_t IndexOfToken(const std::string& tokenHash) const;
  std::vector<std::string> StandingArguments(const StandingQuery& query, const std::string& score) const;
  // The script call of a board's standings, without their arguments.
  std::vector<std::string> StandingCommand(const std::string& board, const char* call, const std::string& script) const;
  Standing RunStanding(const StandingQuery& query, const std::string& score);
  void RunStandingLater(const StandingQuery& query, const std::string& score, Completion<Standing> done);

  std::vector<std::unique_ptr<RedisInstance>> instances_;
  std::vector<std::unique_ptr<RedisPipeline>> pipelines_;  // one for each instance
  std::vector<std::string> boards_;
  RedisScript standingScript_{nullptr, ""};
  // Last, so that its queued calls are made before the connections are gone.
  WorkerPool rareCalls_{2};
};

}  // namespace leaderboard
