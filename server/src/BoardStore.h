#pragma once
// Where players and their best scores live. The server keeps no state of its own: every
// request is answered from the store, so several server processes can share one store.
// Boards are named by strings ("8" to "11" for the game's variants, "global:ID" for a global
// board); a board exists as soon as someone scores on it. Ranks start at 1; equal scores rank
// the one reached first higher, whatever the names.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leaderboard {

struct Player {
  std::string id;
  std::string name;
};

struct RankedEntry {
  std::string playerId;
  std::string name;
  std::int64_t score = 0;
  std::int64_t rank = 0;
};

// A player's place on one board: their best and rank (both 0 when they have no entry), the
// leading entries in rank order, and the entries just above and below them in rank order.
struct Standing {
  std::int64_t score = 0;
  std::int64_t rank = 0;
  std::vector<RankedEntry> leaders;
  std::vector<RankedEntry> around;
};

struct StandingQuery {
  std::string board;
  Player player;
  int leaders = 10;
  int around = 2;  // entries on each side of the player
};

// Gets the result of an asynchronous call, or the error (StoreUnavailable) it failed with.
template <typename Result>
using Completion = std::function<void(std::exception_ptr error, Result result)>;

// The store could not be reached or failed; the server answers 503 and the caller may retry.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  // Only the hash of a player's token is ever stored.
  virtual void AddPlayer(const Player& player, const std::string& tokenHash) = 0;
  virtual std::optional<Player> PlayerForToken(const std::string& tokenHash) = 0;
  virtual void Rename(const Player& renamed, const std::string& tokenHash) = 0;
  // Keeps the better of the stored best and `score`; a kept best keeps its original time.
  virtual void Record(const std::string& board, const Player& player, std::int64_t score) = 0;
  // Record, then the standing after it.
  virtual Standing Submit(const StandingQuery& query, std::int64_t score) = 0;
  virtual Standing Read(const StandingQuery& query) = 0;
  virtual std::vector<RankedEntry> Leaders(const std::string& board, int count) = 0;

  // The calls a busy server makes on every request, without waiting: `done` is called exactly
  // once, before the call returns or later on another thread. A store that has no other way
  // answers before returning.
  virtual void PlayerForTokenLater(const std::string& tokenHash, Completion<std::optional<Player>> done) {
    Now(done, [&] { return PlayerForToken(tokenHash); });
  }
  virtual void SubmitLater(const StandingQuery& query, std::int64_t score, Completion<Standing> done) {
    Now(done, [&] { return Submit(query, score); });
  }
  virtual void ReadLater(const StandingQuery& query, Completion<Standing> done) {
    Now(done, [&] { return Read(query); });
  }
  // Runs `call`, which makes the rare blocking calls (registering, renaming, a page of
  // leaders), on a thread of the store's own, so that a thread serving other requests does
  // not wait for them; a store that has none runs it at once.
  virtual void RunBlocking(std::function<void()> call) { call(); }

 protected:
  // Makes the call and hands `done` its result or the error it threw.
  template <typename Result, typename Call>
  static void Now(const Completion<Result>& done, Call&& call) {
    Result result{};
    std::exception_ptr error;
    try {
      result = call();
    } catch (...) {
      error = std::current_exception();
    }
    done(error, std::move(result));
  }
};

}  // namespace leaderboard
