#pragma once
// The HTTP routes of the leaderboard (documented in server/README.md). Every request is
// checked before it reaches the store; whatever a client sends, the answer is a 2xx or a 4xx
// with a JSON error, and 503 only when the store itself is down. Any origin may call the
// routes: logins travel in a bearer header, never in cookies.

#include <memory>
#include <string>
#include <vector>

#include "server/src/BoardStore.h"
#include "server/src/LoginCache.h"
#include "server/src/RateLimiter.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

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
  void Mount(httplib::Server& server);

 private:
  void Register(const httplib::Request& request, httplib::Response& response);
  void Rename(const httplib::Request& request, httplib::Response& response);
  void SubmitVariant(const httplib::Request& request, httplib::Response& response);
  void ReadVariant(const httplib::Request& request, httplib::Response& response);
  void SubmitGlobal(const httplib::Request& request, httplib::Response& response);
  void GlobalPage(const httplib::Request& request, httplib::Response& response);
  // The player behind the request's bearer token; answers 401 or 429 itself when there is none.
  // Without `Need::Name` the player's name may come back empty, which spares the store a lookup
  // for a token seen before.
  enum class Need { Id, Name };
  std::optional<Player> Authenticate(const httplib::Request& request, httplib::Response& response, Need need,
                                     std::string* tokenHash = nullptr);
  bool IsGlobalBoard(const std::string& id) const;

  BoardStore& store_;
  ApiSettings settings_;
  RateLimiter perAddress_;
  RateLimiter perToken_;
  RateLimiter registrations_;
  LoginCache logins_;
};

}  // namespace leaderboard
