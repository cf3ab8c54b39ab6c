#include "server/src/LeaderboardApi.h"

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

void Reply(HttpResponse& response, int status, std::string body) {
  response.status = status;
  response.contentType = "application/json";
  response.body = std::move(body);
}

void Reply(HttpResponse& response, int status, const json& body) { Reply(response, status, body.dump()); }

void Error(HttpResponse& response, int status, const std::string& code, const std::string& message) {
  Reply(response, status, {{"error", code}, {"message", message}});
}

// The request body as a JSON object, or nothing (and a 400 already written).
std::optional<json> BodyObject(const HttpRequest& request, HttpResponse& response) {
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    Error(response, 400, "bad_json", "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

std::optional<int> QueryCount(const HttpRequest& request, const char* key, int fallback, int max) {
  std::optional<std::string_view> text = request.Query(key);
  if (!text) return fallback;
  int value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < 0 || value > max) return std::nullopt;
  return value;
}

void AddCorsHeaders(HttpResponse& response) {
  response.headers.emplace_back("Access-Control-Allow-Origin", "*");
  response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
  response.headers.emplace_back("Access-Control-Max-Age", "86400");
}

// "/v1/boards/8/scores" with prefix "/v1/boards/" and suffix "/scores" gives "8"; the variable
// part is one whole path segment, never empty.
std::optional<std::string_view> Segment(std::string_view path, std::string_view prefix, std::string_view suffix) {
  if (path.size() <= prefix.size() + suffix.size() || path.substr(0, prefix.size()) != prefix ||
      path.substr(path.size() - suffix.size()) != suffix)
    return std::nullopt;
  std::string_view segment = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  if (segment.find('/') != std::string_view::npos) return std::nullopt;
  return segment;
}

}  // namespace

LeaderboardApi::LeaderboardApi(BoardStore& store, ApiSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      perAddress_(settings_.requestsPerMinutePerAddress, std::chrono::seconds(60)),
      perToken_(settings_.requestsPerMinutePerToken, std::chrono::seconds(60)),
      registrations_(settings_.registrationsPerHourPerAddress, std::chrono::seconds(3600)) {}

HttpResponse LeaderboardApi::Handle(const HttpRequest& request) {
  HttpResponse response;
  AddCorsHeaders(response);
  if (request.method == "OPTIONS") {
    response.status = 204;
    return response;
  }
  if (!perAddress_.Allow(request.remoteAddress)) {
    Error(response, 429, "rate_limited", "too many requests from this address");
    return response;
  }
  if (request.bodyTooLarge) {
    Error(response, 413, "http_413", "the body is larger than 4096 bytes");
    return response;
  }
  // A failing store answers 503 and anything unforeseen a 400, so that no input can take the
  // server down or draw a 500.
  try {
    Route(request, response);
  } catch (const StoreUnavailable&) {
    Error(response, 503, "store_unavailable", "the leaderboard store is not reachable; try again later");
  } catch (const std::exception&) {
    Error(response, 400, "bad_request", "the request could not be handled");
  }
  return response;
}

void LeaderboardApi::Route(const HttpRequest& request, HttpResponse& response) {
  const std::string_view path = request.path;
  // A HEAD is answered as a GET; the front end leaves the body out.
  if (request.method == "GET" || request.method == "HEAD") {
    if (path == "/v1/health") return Reply(response, 200, json{{"ok", true}});
    if (auto id = Segment(path, "/v1/boards/", "")) return ReadVariant(request, *id, response);
    if (auto id = Segment(path, "/v1/global/", "")) return GlobalPage(*id, response);
  } else if (request.method == "POST") {
    if (path == "/v1/players") return Register(request, response);
    if (path == "/v1/player/name") return Rename(request, response);
    if (auto id = Segment(path, "/v1/boards/", "/scores")) return SubmitVariant(request, *id, response);
    if (auto id = Segment(path, "/v1/global/", "/scores")) return SubmitGlobal(request, *id, response);
  }
  Error(response, 404, "http_404", "no such route");
}

std::optional<Player> LeaderboardApi::Authenticate(const HttpRequest& request, HttpResponse& response, Need need,
                                                   std::string* tokenHash) {
  std::optional<std::string> token = BearerToken(request.authorization);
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

bool LeaderboardApi::IsGlobalBoard(std::string_view id) const {
  return std::find(settings_.globalBoards.begin(), settings_.globalBoards.end(), id) != settings_.globalBoards.end();
}

void LeaderboardApi::Register(const HttpRequest& request, HttpResponse& response) {
  std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  auto name = body->find("name");
  std::optional<std::string> clean = name != body->end() && name->is_string() ? CleanName(name->get<std::string>())
                                                                               : std::nullopt;
  if (!clean) return Error(response, 400, "bad_name", "name: 3 to 16 printable characters");
  if (!registrations_.Allow(request.remoteAddress))
    return Error(response, 429, "rate_limited", "too many new players from this address");
  Player player{RandomHex(16), *clean};
  std::string token = RandomHex(32);
  store_.AddPlayer(player, Sha256Hex(token));
  Reply(response, 201, {{"player", player.id}, {"token", token}, {"name", player.name}});
}

void LeaderboardApi::Rename(const HttpRequest& request, HttpResponse& response) {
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

void LeaderboardApi::SubmitVariant(const HttpRequest& request, std::string_view id, HttpResponse& response) {
  std::optional<int> variant = ParseVariant(id);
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

void LeaderboardApi::ReadVariant(const HttpRequest& request, std::string_view id, HttpResponse& response) {
  std::optional<int> variant = ParseVariant(id);
  if (!variant) return Error(response, 404, "no_board", "variants are 8 to 11");
  std::optional<Player> player = Authenticate(request, response, Need::Id);
  if (!player) return;
  std::optional<int> leaders = QueryCount(request, "leaders", kDefaultLeaders, kMaxLeaders);
  std::optional<int> around = QueryCount(request, "around", kDefaultAround, kMaxAround);
  if (!leaders || !around) return Error(response, 400, "bad_count", "leaders: 0 to 100, around: 0 to 10");
  Standing standing = store_.Read({std::to_string(*variant), *player, *leaders, *around});
  Reply(response, 200, StandingReply(standing));
}

void LeaderboardApi::SubmitGlobal(const HttpRequest& request, std::string_view id, HttpResponse& response) {
  if (!IsBoardId(id) || !IsGlobalBoard(id)) return Error(response, 404, "no_board", "no such global board");
  std::optional<json> body = BodyObject(request, response);
  if (!body) return;
  std::optional<Player> player = Authenticate(request, response, Need::Name);
  if (!player) return;
  auto score = body->find("score");
  std::optional<std::int64_t> value = score != body->end() ? ScoreIn(*score, kMaxGlobalScore) : std::nullopt;
  if (!value) return Error(response, 400, "bad_score", "score: an integer from 0 to 9007199254740992");
  const std::string board(id);
  Standing standing = store_.Submit({"global:" + board, *player, 0, 0}, *value);
  Reply(response, 200, {{"score", standing.score}, {"rank", standing.rank}, {"page", "/v1/global/" + board}});
}

void LeaderboardApi::GlobalPage(std::string_view id, HttpResponse& response) {
  if (!IsBoardId(id) || !IsGlobalBoard(id)) return Error(response, 404, "no_board", "no such global board");
  const std::string board(id);
  std::vector<RankedEntry> leaders = store_.Leaders("global:" + board, kGlobalPageRows);
  response.headers.emplace_back("Cache-Control", "no-cache");
  response.contentType = "text/html; charset=utf-8";
  response.body = GlobalBoardPage(board, leaders);
}

}  // namespace leaderboard
