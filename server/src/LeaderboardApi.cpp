/*
 * Takes a parsed request to its one answer: Handle applies the limits that need no login, Route
 * picks a method by verb and path, and that method checks its input, authenticates where a player
 * is needed and calls the store. Control leaves the calling thread at the store's Later calls and
 * in OnStoreThread, so the lambdas passed there own copies of what they use and do not hold the
 * request. The limiters and the login cache are shared by all requests.
 */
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

// Errors carry these headers too, since a browser hides from a page on another origin a response
// that lacks them. Authorization must be listed, or the preflight of a request with a bearer token
// fails.
void AddCorsHeaders(HttpResponse& response) {
  response.headers.emplace_back("Access-Control-Allow-Origin", "*");
  response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
  response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
  response.headers.emplace_back("Access-Control-Max-Age", "86400");
}

HttpResponse Reply(int status, std::string contentType, std::string body) {
  HttpResponse response;
  response.status = status;
  response.contentType = std::move(contentType);
  response.body = std::move(body);
  AddCorsHeaders(response);
  return response;
}

HttpResponse Reply(int status, std::string body) { return Reply(status, "application/json", std::move(body)); }

HttpResponse Reply(int status, const json& body) { return Reply(status, body.dump()); }

HttpResponse Error(int status, const std::string& code, const std::string& message) {
  return Reply(status, json{{"error", code}, {"message", message}});
}

// A failing store answers 503 and anything unforeseen a 400, so that no input can take the
// server down or draw a 500.
HttpResponse ErrorFor(std::exception_ptr error) {
  // Rethrowing is how the type inside an exception_ptr is found, so `error` must not be null. The
  // exception's own text stays out of the answer.
  try {
    std::rethrow_exception(error);
  } catch (const StoreUnavailable&) {
    return Error(503, "store_unavailable", "the leaderboard store is not reachable; try again later");
  } catch (...) {
    return Error(400, "bad_request", "the request could not be handled");
  }
}

// Runs a step of a route, answering for it when it throws.
template <typename Step>
void Guarded(const Respond& respond, Step&& step) {
  // A step must not throw after it has answered, or the catch below would answer a second time.
  try {
    step();
  } catch (...) {
    respond(ErrorFor(std::current_exception()));
  }
}

// Runs a step that waits for the store on a thread of the store's own, answering for it when
// it throws.
template <typename Step>
void OnStoreThread(BoardStore& store, const Respond& respond, Step step) {
  // The call may run after this function has returned, so the step must capture by value. Guarded
  // sits inside the lambda because an exception thrown on another thread would not reach the
  // caller's own catch.
  store.RunBlocking([respond, step = std::move(step)] { Guarded(respond, step); });
}

// The request body as a JSON object, or nothing (and a 400 already written).
std::optional<json> BodyObject(const HttpRequest& request, const Respond& respond) {
  // With exceptions off, bad text yields a discarded value. Valid JSON of another kind, such as
  // [1] or 7, is refused as well.
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    respond(Error(400, "bad_json", "the body must be a JSON object"));
    return std::nullopt;
  }
  return body;
}

// The body's "name", cleaned, or nothing when it is missing or not a valid name.
std::optional<std::string> NameIn(const json& body) {
  auto name = body.find("name");
  if (name == body.end() || !name->is_string()) return std::nullopt;
  return CleanName(name->get<std::string>());
}

// Answers with the player's standing once the store has it.
auto StandingAnswer(const Respond& respond) {
  return [respond](std::exception_ptr error, Standing standing) {
    if (error) return respond(ErrorFor(error));
    respond(Reply(200, StandingReply(standing)));
  };
}

// An absent parameter gives the fallback, a bad one nothing, so that the caller can answer 400.
// from_chars stops at the first character it cannot use, hence the test that it reached the end:
// with max 100, "25" gives 25, but "25x", "-1", "101" and an empty text give nothing.
std::optional<int> QueryCount(const HttpRequest& request, const char* key, int fallback, int max) {
  std::optional<std::string_view> text = request.Query(key);
  if (!text) return fallback;
  int value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < 0 || value > max) return std::nullopt;
  return value;
}

// "/v1/boards/8/scores" with prefix "/v1/boards/" and suffix "/scores" gives "8"; the variable
// part is one whole path segment, never empty.
std::optional<std::string_view> Segment(std::string_view path, std::string_view prefix, std::string_view suffix) {
  // The length is tested first because prefix and suffix can overlap: "/v1/boards/scores" (17
  // characters) starts with the one (11) and ends with the other (7), and 17 - 11 - 7 would wrap
  // round to a huge length.
  if (path.size() <= prefix.size() + suffix.size() || path.substr(0, prefix.size()) != prefix ||
      path.substr(path.size() - suffix.size()) != suffix)
    return std::nullopt;
  std::string_view segment = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  // Keeps a GET of "/v1/boards/8/scores", matched with an empty suffix, from being read as board
  // "8/scores".
  if (segment.find('/') != std::string_view::npos) return std::nullopt;
  return segment;
}

}  // namespace

// The limiters read settings_, not the parameter, which has been moved from by then. This relies
// on settings_ being declared before them in the class, as members are built in that order.
LeaderboardApi::LeaderboardApi(BoardStore& store, ApiSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      perAddress_(settings_.requestsPerMinutePerAddress, std::chrono::seconds(60)),
      perToken_(settings_.requestsPerMinutePerToken, std::chrono::seconds(60)),
      registrations_(settings_.registrationsPerHourPerAddress, std::chrono::seconds(3600)) {}

void LeaderboardApi::Handle(const HttpRequest& request, Respond respond) {
  // Answered before the address limit, so a browser's preflight uses up none of the address's
  // requests.
  if (request.method == "OPTIONS") return respond(Reply(204, "", ""));
  if (!perAddress_.Allow(request.remoteAddress))
    return respond(Error(429, "rate_limited", "too many requests from this address"));
  if (request.bodyTooLarge) return respond(Error(413, "http_413", "the body is larger than 4096 bytes"));
  Guarded(respond, [&] { Route(request, respond); });
}

void LeaderboardApi::Route(const HttpRequest& request, const Respond& respond) {
  const std::string_view path = request.path;
  // A HEAD is answered as a GET; the front end leaves the body out.
  if (request.method == "GET" || request.method == "HEAD") {
    if (path == "/v1/health") return respond(Reply(200, json{{"ok", true}}));
    if (auto id = Segment(path, "/v1/boards/", "")) return ReadVariant(request, *id, respond);
    if (auto id = Segment(path, "/v1/global/", "")) return GlobalPage(*id, respond);
  } else if (request.method == "POST") {
    if (path == "/v1/players") return Register(request, respond);
    if (path == "/v1/player/name") return Rename(request, respond);
    if (auto id = Segment(path, "/v1/boards/", "/scores")) return SubmitVariant(request, *id, respond);
    if (auto id = Segment(path, "/v1/global/", "/scores")) return SubmitGlobal(request, *id, respond);
  }
  respond(Error(404, "http_404", "no such route"));
}

void LeaderboardApi::Authenticate(const HttpRequest& request, Need need, const Respond& respond, Authenticated next) {
  std::optional<std::string> token = BearerToken(request.authorization);
  if (!token) return respond(Error(401, "no_token", "send the player's token as 'Authorization: Bearer TOKEN'"));
  // From here on the hash takes the token's place: it is the key for the limiter, the login cache
  // and the store.
  std::string hash = Sha256Hex(*token);
  if (!perToken_.Allow(hash)) return respond(Error(429, "rate_limited", "too many requests for this player"));
  if (need == Need::Id) {
    // A hit calls `next` at once on this thread, under Handle's Guarded, with an empty name. A
    // route that needs the name skips the cache, which holds ids only.
    if (std::optional<std::string> id = logins_.PlayerId(hash)) return next(Player{*id, ""}, hash, respond);
  }
  // The reply can come after Handle has returned, and the callback uses `this`, so the API must
  // outlive every lookup still under way.
  store_.PlayerForTokenLater(hash, [this, hash, respond = respond, next = std::move(next)](
                                       std::exception_ptr error, std::optional<Player> player) {
    if (error) return respond(ErrorFor(error));
    if (!player) return respond(Error(401, "bad_token", "unknown token"));
    logins_.Remember(hash, player->id);
    // Handle's Guarded may have ended by now, so `next` gets one of its own.
    Guarded(respond, [&] { next(std::move(*player), hash, respond); });
  });
}

bool LeaderboardApi::IsGlobalBoard(std::string_view id) const {
  return std::find(settings_.globalBoards.begin(), settings_.globalBoards.end(), id) != settings_.globalBoards.end();
}

void LeaderboardApi::Register(const HttpRequest& request, const Respond& respond) {
  std::optional<json> body = BodyObject(request, respond);
  if (!body) return;
  std::optional<std::string> clean = NameIn(*body);
  if (!clean) return respond(Error(400, "bad_name", "name: 3 to 16 printable characters"));
  // Charged only once the name is valid, so a mistyped name costs no registration. At the default
  // of 30 an hour, a drained address regains one every 120 seconds.
  if (!registrations_.Allow(request.remoteAddress))
    return respond(Error(429, "rate_limited", "too many new players from this address"));
  Player player{RandomHex(16), *clean};
  std::string token = RandomHex(32);
  OnStoreThread(store_, respond, [this, player, token, respond] {
    // Saved before the answer, so that a failure gives an error and not a token the store does not
    // know. The store is given only the hash, so the token cannot be read back from it later.
    store_.AddPlayer(player, Sha256Hex(token));
    respond(Reply(201, json{{"player", player.id}, {"token", token}, {"name", player.name}}));
  });
}

void LeaderboardApi::Rename(const HttpRequest& request, const Respond& respond) {
  std::optional<json> body = BodyObject(request, respond);
  if (!body) return;
  std::optional<std::string> clean = NameIn(*body);
  Authenticate(request, Need::Id, respond,
               [this, clean](Player player, const std::string& tokenHash, const Respond& respond) {
                 if (!clean) return respond(Error(400, "bad_name", "name: 3 to 16 printable characters"));
                 // A cached login arrives without a name, but the name is replaced here, which is
                 // why Need::Id is enough.
                 player.name = *clean;
                 OnStoreThread(store_, respond, [this, player, tokenHash, respond] {
                   store_.Rename(player, tokenHash);
                   respond(Reply(200, json{{"name", player.name}}));
                 });
               });
}

void LeaderboardApi::SubmitVariant(const HttpRequest& request, std::string_view id, const Respond& respond) {
  std::optional<int> variant = ParseVariant(id);
  if (!variant) return respond(Error(404, "no_board", "variants are 8 to 11"));
  std::optional<json> body = BodyObject(request, respond);
  if (!body) return;
  auto score = body->find("score");
  std::optional<std::int64_t> value = score != body->end() ? ScoreIn(*score, kMaxVariantScore) : std::nullopt;
  std::optional<int> leaders = CountIn(*body, "leaders", kDefaultLeaders, kMaxLeaders);
  std::optional<int> around = CountIn(*body, "around", kDefaultAround, kMaxAround);
  // The name is needed because a submit writes it into the board's entry beside the score, where
  // an empty one would replace the player's name.
  Authenticate(request, Need::Name, respond,
               [this, board = std::to_string(*variant), value, leaders, around](
                   Player player, const std::string&, const Respond& respond) {
                 if (!value) return respond(Error(400, "bad_score", "score: an integer from 0 to 2147483647"));
                 if (!leaders || !around)
                   return respond(Error(400, "bad_count", "leaders: 0 to 100, around: 0 to 10"));
                 store_.SubmitLater({board, std::move(player), *leaders, *around}, *value, StandingAnswer(respond));
               });
}

void LeaderboardApi::ReadVariant(const HttpRequest& request, std::string_view id, const Respond& respond) {
  std::optional<int> variant = ParseVariant(id);
  if (!variant) return respond(Error(404, "no_board", "variants are 8 to 11"));
  std::optional<int> leaders = QueryCount(request, "leaders", kDefaultLeaders, kMaxLeaders);
  std::optional<int> around = QueryCount(request, "around", kDefaultAround, kMaxAround);
  // Need::Id is enough here: a read passes the store no score, and the entry with its name is then
  // left as it is.
  Authenticate(request, Need::Id, respond,
               [this, board = std::to_string(*variant), leaders, around](Player player, const std::string&,
                                                                          const Respond& respond) {
                 if (!leaders || !around)
                   return respond(Error(400, "bad_count", "leaders: 0 to 100, around: 0 to 10"));
                 store_.ReadLater({board, std::move(player), *leaders, *around}, StandingAnswer(respond));
               });
}

void LeaderboardApi::SubmitGlobal(const HttpRequest& request, std::string_view id, const Respond& respond) {
  // Only ids listed in the settings pass, so a client cannot create a board by posting to a new
  // id.
  if (!IsBoardId(id) || !IsGlobalBoard(id)) return respond(Error(404, "no_board", "no such global board"));
  std::optional<json> body = BodyObject(request, respond);
  if (!body) return;
  auto score = body->find("score");
  std::optional<std::int64_t> value = score != body->end() ? ScoreIn(*score, kMaxGlobalScore) : std::nullopt;
  Authenticate(request, Need::Name, respond,
               [this, board = std::string(id), value](Player player, const std::string&, const Respond& respond) {
                 if (!value) return respond(Error(400, "bad_score", "score: an integer from 0 to 9007199254740992"));
                 // The prefix keeps global boards apart from the variants: a global board "8" is
                 // stored as "global:8". No leaders or neighbours are asked for, as the answer
                 // carries just the score and rank.
                 store_.SubmitLater({"global:" + board, std::move(player), 0, 0}, *value,
                                    [respond, board](std::exception_ptr error, Standing standing) {
                                      if (error) return respond(ErrorFor(error));
                                      respond(Reply(200, json{{"score", standing.score},
                                                              {"rank", standing.rank},
                                                              {"page", "/v1/global/" + board}}));
                                    });
               });
}

void LeaderboardApi::GlobalPage(std::string_view id, const Respond& respond) {
  if (!IsBoardId(id) || !IsGlobalBoard(id)) return respond(Error(404, "no_board", "no such global board"));
  OnStoreThread(store_, respond, [this, board = std::string(id), respond] {
    // The prefix must match the one SubmitGlobal writes under.
    std::vector<RankedEntry> leaders = store_.Leaders("global:" + board, kGlobalPageRows);
    HttpResponse page = Reply(200, "text/html; charset=utf-8", GlobalBoardPage(board, leaders));
    page.headers.emplace_back("Cache-Control", "no-cache");
    respond(std::move(page));
  });
}

}  // namespace leaderboard
