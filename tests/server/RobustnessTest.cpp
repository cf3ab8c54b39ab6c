// The server under abuse, under a crash and when stopped: malformed requests by the thousand
// change nothing and draw no 5xx; a SIGKILL in the middle of a load loses no acknowledged
// score; a SIGTERM ends the server promptly and loses nothing either; a store that keeps a
// request waiting keeps no other waiting.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace servertest {
namespace {

using nlohmann::json;

class RobustnessTest : public ::testing::TestWithParam<std::string> {};

// What the boards show to one player, and the global page: must not move under bad requests.
std::string Snapshot(Api& api, const std::string& token) {
  std::string snapshot;
  for (int variant = 8; variant <= 11; ++variant)
    snapshot += api.Get("/v1/boards/" + std::to_string(variant) + "?leaders=100&around=10", token).text;
  return snapshot + api.Get("/v1/global/leaderboard_block_vantor_best").text;
}

// Bodies that are never a valid submission (to any board), rename or registration.
std::string MalformedBody(std::mt19937& random) {
  static const std::vector<std::string> templates = {
      R"({"score":-5})",
      R"({"score":1e400})",
      R"({"score":123456789012345678901234567890})",
      R"({"score":"100"})",
      R"({"score":true})",
      R"({"score":null})",
      R"({"score":[1]})",
      R"({"score":{"n":1}})",
      R"({"score":9007199254740993})",
      R"({"score":1.5})",
      R"({"score":-1,"leaders":-1})",
      R"({"score":1.0,"around":"2"})",
      R"({"name":"\u0000\u0000\u0000"})",
      R"({"name":"ab"})",
      "{\"name\":\"\xff\xfe\xfd\xfc\"}",
      "{\"name\":\"\xc0\xaf\xc0\xaf\xc0\xaf\"}",
      "{\"name\":\"\xed\xa0\x80\xed\xa0\x80x\"}",
      R"({"name":"\ud800\ud800\ud800"})",
      R"({"name":"abc\u0007def"})",
      R"({"name":"abc\u2028def"})",
      R"({"name":12345})",
      R"({"name":["abc"]})",
      R"({})",
      R"([])",
      R"("score")",
      R"(null)",
      R"({"score":)",
      R"({"score":1,)",
      "",
  };
  std::uniform_int_distribution<int> pick(0, 5);
  switch (pick(random)) {
    case 0: {  // random bytes
      std::string bytes(std::uniform_int_distribution<size_t>(0, 300)(random), '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      return bytes;
    }
    case 1: return "{\"name\":\"" + std::string(std::uniform_int_distribution<size_t>(17, 3000)(random), 'n') + "\"}";
    case 2: return std::string(std::uniform_int_distribution<size_t>(1, 1900)(random), '[');
    case 3: return std::string(4097 + random() % 3000, ' ') + R"({"score":1})";
    default: return templates[random() % templates.size()];
  }
}

TEST_P(RobustnessTest, ThousandsOfMalformedRequestsDrawNo5xxAndChangeNoBoard) {
  StoreUnderTest store(GetParam());
  LeaderboardServer server(store.location(), NoRateLimits());
  Api api(server);
  std::string token = api.Register("Keeper");
  for (int variant = 8; variant <= 11; ++variant) ASSERT_EQ(api.Submit(token, variant, 100 + variant).status, 200);
  ASSERT_EQ(api.Post("/v1/global/leaderboard_block_vantor_best/scores", R"({"score":77})", token).status, 200);
  const std::string before = Snapshot(api, token);

  std::mt19937 random(20261224);
  const std::vector<std::string> paths = {
      "/v1/players", "/v1/player/name", "/v1/boards/8/scores", "/v1/boards/11/scores",
      "/v1/global/leaderboard_block_vantor_best/scores", "/v1/boards/99999999999999999999/scores", "/v1/boards/-8/scores",
      "/v1/boards/%38/scores", "/v1/global/../../etc/passwd", "/v1/global/%00/scores", "/v1//boards/8",
  };
  const std::vector<std::string> tokens = {"", token, std::string(64, 'f'), token.substr(0, 63), "x\r\ny: z",
                                           std::string(5000, 'a'), "\xff\xfe"};
  int answered = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string& path = paths[random() % paths.size()];
    const std::string& bearer = tokens[random() % tokens.size()];
    bool read = random() % 5 == 0;  // a read with the real token may well succeed
    Answer answer = read ? api.Get(path, bearer) : api.Post(path, MalformedBody(random), bearer);
    if (answer.status == 0) continue;  // the client itself refused to send it (a header with CR LF)
    ++answered;
    if (!read) {
      ASSERT_GE(answer.status, 400) << path << " " << answer.text;
    }
    ASSERT_LT(answer.status, 500) << path << " " << answer.text;
    ASSERT_TRUE(answer.body.is_object()) << path << " " << answer.text;
  }
  EXPECT_GT(answered, 2500);

  // Broken HTTP. A health check whose headers the library can make sense of may be answered;
  // everything else is refused or closed without an answer.
  struct Raw {
    std::string bytes;
    bool mayBeAnswered;
  };
  const std::vector<Raw> raw = {
      {"GARBAGE\r\n\r\n", false},
      {"POST /v1/boards/8/scores HTTP/1.1\r\nContent-Length: -1\r\n\r\n{}", false},
      {"POST /v1/boards/8/scores HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n{}", false},
      {"POST /v1/boards/8/scores HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"score\":", false},
      {"POST /v1/players HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffff\r\n" + std::string(3000, 'x'), false},
      {"GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", false},
      {"GET /v1/health HTTP/1.1\r\nX: " + std::string(20000, 'b') + "\r\n\r\n", true},
      {"GET /v1/health HTTP/1.1\r\nno colon here\r\n\r\n", true},
      {"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", false},
      {std::string(100, '\0'), false},
  };
  for (const Raw& request : raw) {
    std::string reply = RawExchange(server.port(), request.bytes);
    if (reply.empty()) continue;  // closed without an answer is fine
    const std::string expected = request.mayBeAnswered ? "HTTP/1.1 " : "HTTP/1.1 4";
    ASSERT_EQ(reply.rfind(expected, 0), 0u) << request.bytes.substr(0, 60) << " => " << reply.substr(0, 200);
    ASSERT_NE(reply.rfind("HTTP/1.1 5", 0), 0u) << request.bytes.substr(0, 60) << " => " << reply.substr(0, 200);
  }

  EXPECT_EQ(api.Get("/v1/health").status, 200);
  EXPECT_EQ(Snapshot(api, token), before);
}

// Writers submitting rising scores for their players on every variant as fast as the server
// answers, until it stops answering; each acknowledged best is remembered.
class SubmissionLoad {
 public:
  SubmissionLoad(LeaderboardServer& server, int writers) {
    Api api(server);
    for (int i = 0; i < writers * 2; ++i) tokens_.push_back(api.Register("Writer" + std::to_string(i)));
    for (int w = 0; w < writers; ++w) {
      writers_.emplace_back([this, &server, w] {
        Api api(server);
        for (std::int64_t score = 1;; ++score) {
          const std::string& token = tokens_[2 * w + score % 2];
          Answer answer = api.Submit(token, 8 + static_cast<int>(score % 4), score, 0, 0);
          if (answer.status != 200) return;  // the server is gone
          std::lock_guard<std::mutex> lock(ackedMutex_);
          acked_[token + "/" + std::to_string(8 + score % 4)] = answer.body["score"];
          ++acknowledgements_;
        }
      });
    }
  }

  void WaitForAcknowledgements(int count) const {
    while (acknowledgements_.load() < count) std::this_thread::yield();
  }
  // Once the server has gone.
  void Join() {
    for (std::thread& writer : writers_) writer.join();
  }
  void ExpectEveryAcknowledgedScoreKept(Api& api) const {
    ASSERT_FALSE(acked_.empty());
    for (const auto& [key, score] : acked_) {
      std::string token = key.substr(0, key.find('/'));
      std::string variant = key.substr(key.find('/') + 1);
      Answer answer = api.Get("/v1/boards/" + variant, token);
      ASSERT_EQ(answer.status, 200) << answer.text;
      EXPECT_GE(answer.body["score"].get<std::int64_t>(), score) << key;
    }
  }

 private:
  std::vector<std::string> tokens_;
  std::vector<std::thread> writers_;
  std::mutex ackedMutex_;
  std::map<std::string, std::int64_t> acked_;  // token/variant -> highest score the server confirmed
  std::atomic<int> acknowledgements_{0};
};

TEST_P(RobustnessTest, AKillUnderLoadLosesNoAcknowledgedScore) {
  StoreUnderTest store(GetParam());
  auto server = std::make_unique<LeaderboardServer>(store.location(), NoRateLimits());
  SubmissionLoad load(*server, 8);
  // Kill once enough work has been confirmed, while the writers are still sending.
  load.WaitForAcknowledgements(400);
  server->Kill();
  store.KillAndRestart();
  load.Join();

  server = std::make_unique<LeaderboardServer>(store.location(), NoRateLimits());
  Api api(*server);
  load.ExpectEveryAcknowledgedScoreKept(api);
}

// A stop (SIGTERM) under load ends the server promptly, though a client keeps an idle
// connection open, and every submission it acknowledged is kept.
TEST_P(RobustnessTest, AStopUnderLoadWaitsForNoIdleConnectionAndKeepsEveryAcknowledgedScore) {
  StoreUnderTest store(GetParam());
  auto server = std::make_unique<LeaderboardServer>(store.location(), NoRateLimits());
  Api idle(*server);  // its keep-alive connection stays open and idle from here on
  const std::string idleToken = idle.Register("Idler");
  ASSERT_EQ(idle.Submit(idleToken, 9, 640).status, 200);
  SubmissionLoad load(*server, 4);
  load.WaitForAcknowledgements(200);
  // Well inside the 30 s an idle connection may stay open.
  EXPECT_TRUE(server->process().StopsWithin(std::chrono::seconds(10)));
  load.Join();

  server = std::make_unique<LeaderboardServer>(store.location(), NoRateLimits());
  Api api(*server);
  EXPECT_EQ(api.Get("/v1/boards/9", idleToken).body["score"], 640);
  load.ExpectEveryAcknowledgedScoreKept(api);
}

// A registration that waits for the store (here for another writer's lock on the SQLite file)
// holds up no other request, even on a server with a single event loop, and goes through once
// the lock is gone.
TEST(SlowStoreTest, ARegistrationWaitingForTheStoreHoldsUpNoOtherRequest) {
  StoreUnderTest store("sqlite");
  std::vector<std::string> options = NoRateLimits();
  options.insert(options.end(), {"--threads", "1"});
  LeaderboardServer server(store.location(), options);
  Api first(server);
  first.Register("Before");  // the file and its tables exist from here on

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.location().substr(std::string("sqlite:").size()).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto waiting = std::async(std::launch::async, [&server] {
    Api api(server);
    return api.Post("/v1/players", R"({"name":"Waiting"})");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // for the registration to reach the store

  Api meanwhile(server);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(meanwhile.Get("/v1/health").status, 200);
  // The store waits up to 5 s for a lock: an answer within 2 s did not wait behind it.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(waiting.get().status, 201);
}

INSTANTIATE_TEST_SUITE_P(Stores, RobustnessTest, ::testing::Values("sqlite", "redis", "redis_sharded"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
