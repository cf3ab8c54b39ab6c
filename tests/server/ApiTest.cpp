// The leaderboard's routes against the real server, on SQLite, on one Redis and on boards
// spread over several Redis servers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/server/ServerProcess.h"

namespace servertest {
namespace {

using nlohmann::json;

// Sends HTTP requests to a running leaderboard server and checks the status and JSON that come
// back. Each parameterised test runs once per store named at the end, on a fixture built anew for
// it, so the tests count on boards that start empty. A typical test registers players for their
// tokens, submits scores with those tokens, then reads the boards back to see what was kept. The
// rate limit test stands apart: it starts its own servers on SQLite, because the fixture's server
// runs without limits.
class ApiTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The order of these three members matters: the server needs the store's location and the client
  // needs the server. Destruction runs in reverse, so the store outlives the server that uses it.
  StoreUnderTest store{GetParam()};
  LeaderboardServer server{store.location(), NoRateLimits()};
  Api api{server};
};

// Keeps the order of the array, so comparing the result with a list checks the ranking as well as
// who is in it. Each entry must have a player_name. A null in place of the array gives an empty
// list.
std::vector<std::string> Names(const json& entries) {
  std::vector<std::string> names;
  for (const json& entry : entries) names.push_back(entry["player_name"]);
  return names;
}

TEST_P(ApiTest, RegisteringGivesAPlayerAndATokenThatOnlyTheStoreHashOfIsKept) {
  Answer answer = api.Post("/v1/players", R"({"name":"  Ada  ","device":"phone-1"})");
  ASSERT_EQ(answer.status, 201) << answer.text;
  std::string token = answer.body["token"];
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(answer.body["name"], "Ada");
  EXPECT_EQ(answer.body["player"].get<std::string>().size(), 32u);
  // Uses the token once before the search below, so that the files are read after the server has
  // both issued it and accepted it.
  ASSERT_EQ(api.Submit(token, 8, 10).status, 200);

  // The same device registering again is a new player: a device id proves nothing.
  Answer again = api.Post("/v1/players", R"({"name":"Ada","device":"phone-1"})");
  EXPECT_NE(again.body["player"], answer.body["player"]);
  EXPECT_NE(again.body["token"], answer.body["token"]);

  for (const auto& file : std::filesystem::recursive_directory_iterator(store.folder())) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks for the token's 64 characters as they stand, in the whole content of each file.
    EXPECT_EQ(bytes.find(token), std::string::npos) << "token in the clear in " << file.path();
  }
}

TEST_P(ApiTest, TheReplyRanksHigherScoresFirstAndEqualScoresByWhoReachedThemFirst) {
  // Names in reverse alphabetical order, so that an order by name would show.
  struct Entry {
    const char* name;
    int score;
  };
  // Expected order: Yan 500, Val 500, Zoe 300, Xia 300, Uma 200, Wes 100. Yan and Zoe lead their
  // ties because they submitted earlier.
  const Entry entries[] = {{"Zoe", 300}, {"Yan", 500}, {"Xia", 300}, {"Wes", 100}, {"Val", 500}, {"Uma", 200}};
  std::map<std::string, std::string> tokens;
  for (const Entry& entry : entries) {
    tokens[entry.name] = api.Register(entry.name);
    ASSERT_EQ(api.Submit(tokens[entry.name], 8, entry.score).status, 200);
  }

  // A score of 0 is below her 300, so this changes nothing and just returns her standing, with 3
  // leaders and 1 neighbour on each side.
  Answer xia = api.Submit(tokens["Xia"], 8, 0, 3, 1);
  ASSERT_EQ(xia.status, 200) << xia.text;
  EXPECT_EQ(xia.body["score"], 300);
  EXPECT_EQ(xia.body["current_position"], 4);
  EXPECT_EQ(xia.body["avt"], 0);
  EXPECT_EQ(Names(xia.body["pre_player"]), (std::vector<std::string>{"Yan", "Val", "Zoe"}));
  // Compares the whole object, so an extra or missing field fails too. The parentheses keep the
  // macro from splitting the braces at their commas.
  EXPECT_EQ(xia.body["pre_player"][2],
            (json{{"player_name", "Zoe"}, {"score", 300}, {"avt", 0}, {"rank", 3}, {"current_position", 3}}));
  // The neighbours leave out the player herself: Zoe is at 3, Xia at 4 and Uma at 5.
  EXPECT_EQ(Names(xia.body["around_player"]), (std::vector<std::string>{"Zoe", "Uma"}));
  EXPECT_EQ(xia.body["around_player"][1]["rank"], 5);

  // Both limits exceed what the board holds: ten leaders give all six players, Wes included, and
  // two neighbours a side give just the two above him, as he is last.
  Answer wes = api.Get("/v1/boards/8?leaders=10&around=2", tokens["Wes"]);
  EXPECT_EQ(wes.body["current_position"], 6);
  EXPECT_EQ(Names(wes.body["pre_player"]), (std::vector<std::string>{"Yan", "Val", "Zoe", "Xia", "Uma", "Wes"}));
  EXPECT_EQ(Names(wes.body["around_player"]), (std::vector<std::string>{"Xia", "Uma"}));

  // Other variants are boards of their own.
  Answer other = api.Get("/v1/boards/11", tokens["Wes"]);
  // A player without a score on a board gets zeros and empty arrays, not an error or nulls.
  EXPECT_EQ(other.body, (json{{"score", 0}, {"current_position", 0}, {"avt", 0}, {"pre_player", json::array()},
                              {"around_player", json::array()}}));
}

TEST_P(ApiTest, ALowerSubmissionKeepsTheBestAndItsPlaceAmongEqualScores) {
  std::string first = api.Register("First");
  std::string second = api.Register("Second");
  ASSERT_EQ(api.Submit(first, 9, 400).status, 200);
  ASSERT_EQ(api.Submit(second, 9, 400).status, 200);
  Answer lower = api.Submit(first, 9, 50);
  EXPECT_EQ(lower.body["score"], 400);
  // Still first in the tie at 400: a lower submission must not count as reaching the score anew.
  EXPECT_EQ(lower.body["current_position"], 1);
  Answer higher = api.Submit(second, 9, 401);
  EXPECT_EQ(higher.body["score"], 401);
  EXPECT_EQ(higher.body["current_position"], 1);
  // Equals First's own best, so nothing improves, and Second's 401 stays ahead.
  EXPECT_EQ(api.Submit(first, 9, 400).body["current_position"], 2);
}

TEST_P(ApiTest, ARenameNeedsTheTokenAndShowsOnTheBoardsTheNextRequestReads) {
  std::string ada = api.Register("Ada");
  std::string bob = api.Register("Bob");
  // Equal scores: Ada reached hers first, and a rename must not cost her that place.
  api.Submit(ada, 10, 70);
  api.Submit(bob, 10, 70);
  EXPECT_EQ(api.Post("/v1/player/name", R"({"name":"Ada Two"})").status, 401);
  // The token is good here, so the 400 is for the name, which is too short at two characters.
  EXPECT_EQ(api.Post("/v1/player/name", R"({"name":"Ad"})", ada).status, 400);
  Answer renamed = api.Post("/v1/player/name", R"({"name":" Ada Two "})", ada);
  ASSERT_EQ(renamed.status, 200) << renamed.text;
  EXPECT_EQ(renamed.body["name"], "Ada Two");
  // Read with Bob's token, to show that other players see the new name, trimmed of its outer
  // spaces.
  EXPECT_EQ(Names(api.Get("/v1/boards/10", bob).body["pre_player"]), (std::vector<std::string>{"Ada Two", "Bob"}));
  Answer lower = api.Submit(ada, 10, 20);
  EXPECT_EQ(lower.body["score"], 70);
  EXPECT_EQ(lower.body["current_position"], 1);
  // A board the player reaches after the rename gets the new name too.
  api.Submit(ada, 8, 5);
  EXPECT_EQ(Names(api.Get("/v1/boards/8", bob).body["pre_player"]), (std::vector<std::string>{"Ada Two"}));
}

TEST_P(ApiTest, EveryRouteThatNamesAPlayerRefusesAMissingMalformedOrForgedToken) {
  std::string real = api.Register("Real");
  const std::string forged(64, 'a');
  // In turn: no token, one of the right length that was never issued, one of the wrong form, and a
  // real one with a character added, which must not pass on its first 64.
  for (const std::string& token : {std::string(), forged, std::string("not-a-token"), real + "0"}) {
    SCOPED_TRACE("token '" + token + "'");
    EXPECT_EQ(api.Submit(token, 8, 10).status, 401);
    EXPECT_EQ(api.Get("/v1/boards/8", token).status, 401);
    EXPECT_EQ(api.Post("/v1/player/name", R"({"name":"Mallory"})", token).status, 401);
    EXPECT_EQ(api.Post("/v1/global/leaderboard_block_vantor_best/scores", R"({"score":1})", token).status, 401);
  }
  // An empty board shows that none of the refused submissions of 10 was stored.
  EXPECT_EQ(api.Get("/v1/boards/8", real).body["pre_player"], json::array());
}

struct BadRequest {
  const char* label;
  const char* method;
  const char* path;
  // A string rather than a pointer, because one case builds its body at run time and a pointer
  // into that temporary would dangle.
  std::string body;
  int status;
};

TEST_P(ApiTest, RequestsOutsideTheLimitsAreRefusedWithAJsonError) {
  std::string token = api.Register("Limits");
  // The numeric cases sit one past a limit: 2147483648 is 2^31, 9007199254740993 is 2^53 + 1, and
  // 101 leaders is one over 100. The newline case is valid JSON whose decoded name holds the
  // newline. Leading spaces are valid JSON too, so the 413 comes from size alone.
  const BadRequest cases[] = {
      {"score above 2^31-1", "POST", "/v1/boards/8/scores", R"({"score":2147483648})", 400},
      {"negative score", "POST", "/v1/boards/8/scores", R"({"score":-1})", 400},
      {"fractional score", "POST", "/v1/boards/8/scores", R"({"score":12.5})", 400},
      {"score as text", "POST", "/v1/boards/8/scores", R"({"score":"12"})", 400},
      {"no score", "POST", "/v1/boards/8/scores", R"({})", 400},
      {"body not an object", "POST", "/v1/boards/8/scores", R"([1,2])", 400},
      {"truncated JSON", "POST", "/v1/boards/8/scores", R"({"score":1)", 400},
      {"too many leaders", "POST", "/v1/boards/8/scores", R"({"score":1,"leaders":101})", 400},
      {"variant 7", "POST", "/v1/boards/7/scores", R"({"score":1})", 404},
      {"variant 12", "GET", "/v1/boards/12", "", 404},
      {"variant not a number", "GET", "/v1/boards/8a", "", 404},
      {"global score above 2^53", "POST", "/v1/global/leaderboard_block_vantor_best/scores", R"({"score":9007199254740993})", 400},
      {"unknown global board", "POST", "/v1/global/elsewhere/scores", R"({"score":1})", 404},
      {"name of 2 characters", "POST", "/v1/player/name", R"({"name":"ab"})", 400},
      {"name of 17 characters", "POST", "/v1/player/name", R"({"name":"abcdefghijklmnopq"})", 400},
      {"name with a newline", "POST", "/v1/player/name", "{\"name\":\"ab\\ncd\"}", 400},
      {"name of spaces", "POST", "/v1/player/name", R"({"name":"      "})", 400},
      {"name not text", "POST", "/v1/player/name", R"({"name":123})", 400},
      {"body over 4 KB", "POST", "/v1/player/name", std::string(5000, ' ') + R"({"name":"Long"})", 413},
      {"no such route", "GET", "/v1/nothing", "", 404},
  };
  for (const BadRequest& bad : cases) {
    SCOPED_TRACE(bad.label);
    // The method is made a string because comparing two char pointers would compare addresses.
    // Whatever is not GET is posted.
    Answer answer = std::string(bad.method) == "GET" ? api.Get(bad.path, token) : api.Post(bad.path, bad.body, token);
    EXPECT_EQ(answer.status, bad.status) << answer.text;
    EXPECT_TRUE(answer.body.is_object() && answer.body.contains("error")) << answer.text;
  }
  EXPECT_EQ(api.Get("/v1/boards/8", token).body["pre_player"], json::array());
}

TEST_P(ApiTest, TheGlobalBoardTakes64BitScoresAndItsPageEscapesNames) {
  std::string big = api.Register("<b>Big</b>");
  std::string small = api.Register("Tom & \"Jo\"");
  // Exactly 2^53, the highest score accepted; one more is refused with 400 in the limits test.
  Answer top = api.Post("/v1/global/leaderboard_block_vantor_best/scores", R"({"score":9007199254740992})", big);
  ASSERT_EQ(top.status, 200) << top.text;
  EXPECT_EQ(top.body, (json{{"score", 9007199254740992LL}, {"rank", 1}, {"page", "/v1/global/leaderboard_block_vantor_best"}}));
  // 3000000000 is above 2^31 - 1, so a variant board would refuse it.
  EXPECT_EQ(api.Post("/v1/global/leaderboard_block_vantor_best/scores", R"({"score":3000000000})", small).body["rank"], 2);

  Answer page = api.Get("/v1/global/leaderboard_block_vantor_best");
  ASSERT_EQ(page.status, 200);
  // Rank, name and score are matched as one string, which ties them to the same row.
  EXPECT_NE(page.text.find("<td class=\"rank\">1</td><td>&lt;b&gt;Big&lt;/b&gt;</td><td class=\"score\">"
                           "9007199254740992</td>"),
            std::string::npos)
      << page.text;
  EXPECT_NE(page.text.find("<td>Tom &amp; &quot;Jo&quot;</td><td class=\"score\">3000000000</td>"), std::string::npos);
  EXPECT_EQ(page.text.find("<b>Big"), std::string::npos);
  EXPECT_NE(page.text.find("name=\"viewport\""), std::string::npos);
  // The variant boards are apart from it.
  EXPECT_EQ(api.Get("/v1/boards/8", big).body["pre_player"], json::array());
}

TEST_P(ApiTest, PagesServedElsewhereMayCallTheRoutes) {
  httplib::Client client = server.Client();
  httplib::Headers preflight = {{"Origin", "https://games.example"},
                                {"Access-Control-Request-Method", "POST"},
                                {"Access-Control-Request-Headers", "authorization, content-type"}};
  auto options = client.Options("/v1/boards/8/scores", preflight);
  ASSERT_TRUE(options);
  // A preflight carries no token, so it must be answered before any token is asked for.
  EXPECT_EQ(options->status, 204);
  EXPECT_EQ(options->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(options->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
  auto refused = client.Get("/v1/boards/8", {{"Origin", "https://games.example"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  // Without this header on the refusal, a browser would hide the 401 from the calling page.
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST_P(ApiTest, AHeadRequestGetsNoBodyAndTheConnectionServesTheNextRequest) {
  // Both on one connection: a body left after the head would be read as the next answer.
  const std::string reply = RawExchange(server.port(),
                                        "HEAD /v1/health HTTP/1.1\r\nHost: test\r\n\r\n"
                                        "GET /v1/health HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n",
                                        false);
  ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
  const size_t headEnd = reply.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos) << reply;
  // Skips the 4 characters of the blank line; the next 12 must open the second answer.
  EXPECT_EQ(reply.compare(headEnd + 4, 12, "HTTP/1.1 200"), 0) << reply;
  EXPECT_EQ(reply.substr(reply.size() - 11), R"({"ok":true})") << reply;
}

// The lambda makes the store's name the test's suffix; gtest allows just letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, ::testing::Values("sqlite", "redis", "redis_sharded"),
                         [](const auto& info) { return info.param; });

TEST(RateLimitTest, PerTokenPerAddressAndRegistrationLimitsAnswer429) {
  StoreUnderTest store("sqlite");
  {
    // A limit of 0 is off, so each 429 below can come from one limit alone. The third registration
    // exceeds 2, and the fourth submission exceeds 3.
    LeaderboardServer server(store.location(), {"--rate-address", "0", "--rate-token", "3", "--rate-register", "2"});
    Api api(server);
    std::string token = api.Register("One");
    api.Register("Two");
    EXPECT_EQ(api.Post("/v1/players", R"({"name":"Three"})").status, 429);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(api.Submit(token, 8, i).status, 200);
    Answer limited = api.Submit(token, 8, 99);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate_limited");
  }
  // The block above has ended the first server before this one opens the same store. Health checks
  // carry no token, so the third is refused by address.
  LeaderboardServer server(store.location(), {"--rate-address", "2", "--rate-token", "0", "--rate-register", "0"});
  Api api(server);
  EXPECT_EQ(api.Get("/v1/health").status, 200);
  EXPECT_EQ(api.Get("/v1/health").status, 200);
  EXPECT_EQ(api.Get("/v1/health").status, 429);
}

}  // namespace
}  // namespace servertest
