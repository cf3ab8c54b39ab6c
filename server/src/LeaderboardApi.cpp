#include "server/src/LeaderboardApi.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "server/src/GlobalBoardPage.h"
#include "server/src/StandingReply.h"
#include "server/src/Tokens.h"
#include "server/src/Validation.h"

namespace leaderboard {

namespace {

using nlohmann::json;

constexpr int kDefaultLeaders = 10;
constexpr int kDefaultAround = 2;
constexpr int kGlobalPageRows = 100;

void Reply(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content(body, "application/json");
}

void Reply(httplib::Response& response, int status, const json& body) { Reply(response, status, body.dump()); }

void Error(httplib::Response& response, int status, const std::string& code, const std::string& message) {
  Reply(response, status, {{"error", code}, {"message", message}});
}

// The request body as a JSON object, or nothing (and a 400 already written).
std::optional<json> BodyObject(const httplib::Request& request, httplib::Response& response) {
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    Error(response, 400, "bad_json", "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

std::optional<int> QueryCount(const httplib::Request& request, const char* key, int fallback, int max) {
  if (!request.has_param(key)) return fallback;
  std::string text = request.get_param_value(key);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) return std::nullopt;
  return value;
}

// Runs a route, turning a failing store into 503 and anything unforeseen into a 400, so that
// no input can take the server down or draw a 500.
httplib::Server::Handler Guarded(LeaderboardApi* api, void (LeaderboardApi::*route)(const httplib::Request&,
                                                                                     httplib::Response&)) {
  return [api, route](const httplib::Request& request, httplib::Response& response) {
    try {
      (api->*route)(request, response);
    } catch (const StoreUnavailable&) {
      Error(response, 503, "store_unavailable", "the leaderboard store is not reachable; try again later");
    } catch (const std::exception&) {
      Error(response, 400, "bad_request", "the request could not be handled");
    }
  };
}

std::string ReasonOf(int status) {
  switch (status) {
    case 400: return "malformed request";
    case 404: return "no such route";
    case 413: return "the body is larger than 4096 bytes";
    case 414: return "the address is too long";
    default: return "the request was refused";
  }
}

void AddCorsHeaders(httplib::Response& response) {
  response.set_header("Access-Control-Allow-Origin", "*");
  response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  response.set_header("Access-Control-Max-Age", "86400");
}

}  // namespace

LeaderboardApi::LeaderboardApi(BoardStore& store, ApiSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      perAddress_(settings_.requestsPerMinutePerAddress, std::chrono::seconds(60)),
      perToken_(settings_.requestsPerMinutePerToken, std::chrono::seconds(60)),
      registrations_(settings_.registrationsPerHourPerAddress, std::chrono::seconds(3600)) {}

void LeaderboardApi::Mount(httplib::Server& server) {
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    AddCorsHeaders(response);
    if (request.method == "OPTIONS") {
      response.status = 204;
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!perAddress_.Allow(request.remote_addr)) {
      Error(response, 429, "rate_limited", "too many requests from this address");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Answers the library writes itself (no route, a body too large, a malformed request) get
  // a JSON body too.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        if (!response.has_header("Access-Control-Allow-Origin")) AddCorsHeaders(response);
        if (response.body.empty()) {
          Error(response, response.status, "http_" + std::to_string(response.status), ReasonOf(response.status));
        }
        return httplib::Server::HandlerResponse::Handled;
      }));

  server.Get("/v1/health", [](const httplib::Request&, httplib::Response& response) {
    Reply(response, 200, {{"ok", true}});
  });
  server.Post("/v1/players", Guarded(this, &LeaderboardApi::Register));
  server.Post("/v1/player/name", Guarded(this, &LeaderboardApi::Rename));
  server.Post(R"(/v1/boards/([^/]+)/scores)", Guarded(this, &LeaderboardApi::SubmitVariant));
  server.Get(R"(/v1/boards/([^/]+))", Guarded(this, &LeaderboardApi::ReadVariant));
  server.Post(R"(/v1/global/([^/]+)/scores)", Guarded(this, &LeaderboardApi::SubmitGlobal));
  server.Get(R"(/v1/global/([^/]+))", Guarded(this, &LeaderboardApi::GlobalPage));
}

std::optional<Player> LeaderboardApi::Authenticate(const httplib::Request& request, httplib::Response& response,
                                                   Need need, std::string* tokenHash) {
  std::optional<std::string> token = BearerToken(request.get_header_value("Authorization"));
  if (!token) {
    Error(response, 401, "no_token", "send the player's token as 'Authorization: Bearer TOKEN'");
    return std::nullopt;
  }
  std::string hash = Sha256Hex(*token);
  if (!perToken_.Allow(hash)) {
    Error(response, 429, "rate_limited", "too many requests for this player");
    return std::nullopt;
  }
  if (tokenHash) *tokenHash = hash;
  if (need == Need::Id) {
    if (std::optional<std::string> id = logins_.PlayerId(hash)) return Player{*id, ""};
  }
  std::optional<Player> player = store_.PlayerForToken(hash);
  if (!player) {
    Error(response, 401, "bad_token", "unknown token");
    return std::nullopt;
  }
  logins_.Remember(hash, player->id);
  return player;
}

bool LeaderboardApi::IsGlobalBoard(const std::string& id) const {
  return std::find(settings_.globalBoards.begin(), settings_.globalBoards.end(), id) != settings_.globalBoards.end();
}

void LeaderboardApi::Register(const httplib::Request& request, httplib::Response& response) {
  std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  auto name = body->find("name");
  std::optional<std::string> clean = name != body->end() && name->is_string() ? CleanName(name->get<std::string>())
                                                                               : std::nullopt;
  if (!clean) return Error(response, 400, "bad_name", "name: 3 to 16 printable characters");
  if (!registrations_.Allow(request.remote_addr))
    return Error(response, 429, "rate_limited", "too many new players from this address");
  Player player{RandomHex(16), *clean};
  std::string token = RandomHex(32);
  store_.AddPlayer(player, Sha256Hex(token));
  Reply(response, 201, {{"player", player.id}, {"token", token}, {"name", player.name}});
}

void LeaderboardApi::Rename(const httplib::Request& request, httplib::Response& response) {
  std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  std::string tokenHash;
  std::optional<Player> player = Authenticate(request, response, Need::Id, &tokenHash);
  if (!player) return;
  auto name = body->find("name");
  std::optional<std::string> clean = name != body->end() && name->is_string() ? CleanName(name->get<std::string>())
                                                                               : std::nullopt;
  if (!clean) return Error(response, 400, "bad_name", "name: 3 to 16 printable characters");
  player->name = *clean;
  store_.Rename(*player, tokenHash);
  Reply(response, 200, {{"name", player->name}});
}

void LeaderboardApi::SubmitVariant(const httplib::Request& request, httplib::Response& response) {
  std::optional<int> variant = ParseVariant(request.matches[1].str());
  if (!variant) return Error(response, 404, "no_board", "variants are 8 to 11");
  std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  std::optional<Player> player = Authenticate(request, response, Need::Name);
  if (!player) return;
  auto score = body->find("score");
  std::optional<std::int64_t> value = score != body->end() ? ScoreIn(*score, kMaxVariantScore) : std::nullopt;
  if (!value) return Error(response, 400, "bad_score", "score: an integer from 0 to 2147483647");
  std::optional<int> leaders = CountIn(*body, "leaders", kDefaultLeaders, kMaxLeaders);
  std::optional<int> around = CountIn(*body, "around", kDefaultAround, kMaxAround);
  if (!leaders || !around) return Error(response, 400, "bad_count", "leaders: 0 to 100, around: 0 to 10");
  Standing standing = store_.Submit({std::to_string(*variant), *player, *leaders, *around}, *value);
  Reply(response, 200, StandingReply(standing));
}

void LeaderboardApi::ReadVariant(const httplib::Request& request, httplib::Response& response) {
  std::optional<int> variant = ParseVariant(request.matches[1].str());
  if (!variant) return Error(response, 404, "no_board", "variants are 8 to 11");
  std::optional<Player> player = Authenticate(request, response, Need::Id);
  if (!player) return;
  std::optional<int> leaders = QueryCount(request, "leaders", kDefaultLeaders, kMaxLeaders);
  std::optional<int> around = QueryCount(request, "around", kDefaultAround, kMaxAround);
  if (!leaders || !around) return Error(response, 400, "bad_count", "leaders: 0 to 100, around: 0 to 10");
  Standing standing = store_.Read({std::to_string(*variant), *player, *leaders, *around});
  Reply(response, 200, StandingReply(standing));
}

void LeaderboardApi::SubmitGlobal(const httplib::Request& request, httplib::Response& response) {
  std::string id = request.matches[1].str();
  if (!IsBoardId(id) || !IsGlobalBoard(id)) return Error(response, 404, "no_board", "no such global board");
  std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  std::optional<Player> player = Authenticate(request, response, Need::Name);
  if (!player) return;
  auto score = body->find("score");
  std::optional<std::int64_t> value = score != body->end() ? ScoreIn(*score, kMaxGlobalScore) : std::nullopt;
  if (!value) return Error(response, 400, "bad_score", "score: an integer from 0 to 9007199254740992");
  Standing standing = store_.Submit({"global:" + id, *player, 0, 0}, *value);
  Reply(response, 200, {{"score", standing.score}, {"rank", standing.rank}, {"page", "/v1/global/" + id}});
}

void LeaderboardApi::GlobalPage(const httplib::Request& request, httplib::Response& response) {
  std::string id = request.matches[1].str();
  if (!IsBoardId(id) || !IsGlobalBoard(id)) return Error(response, 404, "no_board", "no such global board");
  std::vector<RankedEntry> leaders = store_.Leaders("global:" + id, kGlobalPageRows);
  response.set_header("Cache-Control", "no-cache");
  response.set_content(GlobalBoardPage(id, leaders), "text/html; charset=utf-8");
}

}  // namespace leaderboard
