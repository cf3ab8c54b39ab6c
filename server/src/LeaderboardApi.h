#pragma once
// The HTTP routes of the leaderboard (documented in server/README.md), on requests the front
// end has already parsed; safe to call from many threads at once. Every request is checked
// before it reaches the store; whatever a client sends, the answer is a 2xx or a 4xx
// with a JSON error, and 503 only when the store itself is down. Any origin may call the
// routes: logins travel in a bearer header, never in cookies.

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
  HttpResponse Handle(const HttpRequest& request);

 private:
  void Route(const HttpRequest& request, HttpResponse& response);
  void Register(const HttpRequest& request, HttpResponse& response);
  void Rename(const HttpRequest& request, HttpResponse& response);
  // `id` is the variable part of the path: a variant or a global board's id.
  void SubmitVariant(const HttpRequest& request, std::string_view id, HttpResponse& response);
  void ReadVariant(const HttpRequest& request, std::string_view id, HttpResponse& response);
  void SubmitGlobal(const HttpRequest& request, std::string_view id, HttpResponse& response);
  void GlobalPage(std::string_view id, HttpResponse& response);
  // The player behind the request's bearer token; answers 401 or 429 itself when there is none.
  // Without `Need::Name` the player's name may come back empty, which spares the store a lookup
  // for a token seen before.
  enum class Need { Id, Name };
  std::optional<Player> Authenticate(const HttpRequest& request, HttpResponse& response, Need need,
                                     std::string* tokenHash = nullptr);
  bool IsGlobalBoard(std::string_view id) const;

  BoardStore& store_;
  ApiSettings settings_;
  RateLimiter perAddress_;
  RateLimiter perToken_;
  RateLimiter registrations_;
  LoginCache logins_;
};

}  // namespace leaderboard
