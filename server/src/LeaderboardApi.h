#pragma once
// The HTTP routes of the leaderboard (documented in server/README.md), on requests the front
// end has already parsed; safe to call from many threads at once. A route that needs the
// store asks it and answers once the store has replied, on whatever thread that happens, so
// that no thread waits on the store. Every request is checked before it reaches the store;
// whatever a client sends, the answer is a 2xx or a 4xx with a JSON error, and 503 only when
// the store itself is down. Any origin may call the routes: logins travel in a bearer header,
// never in cookies.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/src/BoardStore.h"
#include "server/src/HttpExchange.h"
#include "server/src/LoginCache.h"
#include "server/src/RateLimiter.h"

namespace leaderboard {

struct ApiSettings {
  std::vector<std::string> globalBoards;
  int requestsPerMinutePerAddress = 600;
  int requestsPerMinutePerToken = 120;
  int registrationsPerHourPerAddress = 30;
};

class LeaderboardApi {
 public:
  LeaderboardApi(BoardStore& store, ApiSettings settings);
  // Answers the request through `respond`, exactly once: at once or from another thread.
  void Handle(const HttpRequest& request, Respond respond);

 private:
  void Route(const HttpRequest& request, const Respond& respond);
  void Register(const HttpRequest& request, const Respond& respond);
  void Rename(const HttpRequest& request, const Respond& respond);
  // `id` is the variable part of the path: a variant or a global board's id.
  void SubmitVariant(const HttpRequest& request, std::string_view id, const Respond& respond);
  void ReadVariant(const HttpRequest& request, std::string_view id, const Respond& respond);
  void SubmitGlobal(const HttpRequest& request, std::string_view id, const Respond& respond);
  void GlobalPage(std::string_view id, const Respond& respond);
  // Calls `next` with the player behind the request's bearer token, or answers 401, 429 or
  // 503 itself. Without `Need::Name` the player's name may come back empty, which spares the
  // store a lookup for a token seen before.
  enum class Need { Id, Name };
  using Authenticated = std::function<void(Player player, const std::string& tokenHash, const Respond& respond)>;
  void Authenticate(const HttpRequest& request, Need need, const Respond& respond, Authenticated next);
  bool IsGlobalBoard(std::string_view id) const;

  BoardStore& store_;
  ApiSettings settings_;
  RateLimiter perAddress_;
  RateLimiter perToken_;
  RateLimiter registrations_;
  LoginCache logins_;
};

}  // namespace leaderboard
