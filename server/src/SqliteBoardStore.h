#pragma once
// The embedded store: one SQLite file in WAL mode. Writes go through a single connection, one
// at a time, and are synced before they are acknowledged; reads use a small pool of their own
// connections, so they proceed while a write is in flight. Every statement is prepared with
// bound parameters. Scores that arrive while another commit is syncing wait for it and then go
// to disk together, in one transaction and one sync: a busy board is not held to one
// submission per sync. The calls of every request run on a pool of threads of the store's
// own, so that a slow count holds up no event loop.

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/src/BoardStore.h"
#include "server/src/WorkerPool.h"

namespace leaderboard {

class SqliteConnection;

class SqliteBoardStore : public BoardStore {
 public:
  // Synced: a write is on disk before it is acknowledged. Bulk: for loading test data only.
  enum class Durability { Synced, Bulk };

  // Creates the file and its tables when missing; throws StoreUnavailable when it cannot.
  explicit SqliteBoardStore(const std::string& path, Durability durability = Durability::Synced);
  ~SqliteBoardStore() override;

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

 private:
  class ReaderLease;
  ReaderLease LeaseReader();

  struct PendingBest {
    const std::string& board;
    const std::string& playerId;
    std::int64_t score;
    bool done = false;
    std::exception_ptr error;
  };
  void CommitBests(const std::vector<PendingBest*>& batch);

  std::string path_;
  std::mutex writerMutex_;
  std::unique_ptr<SqliteConnection> writer_;
  std::mutex pendingMutex_;
  std::condition_variable committed_;
  std::vector<PendingBest*> pending_;
  bool committing_ = false;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
  // Last, so that it is gone (its queued calls made) before the connections are.
  WorkerPool calls_;
};

}  // namespace leaderboard
