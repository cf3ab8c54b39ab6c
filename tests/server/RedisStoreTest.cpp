// The Redis store across a Redis restart (a store opened while Redis is still reading its data
// back waits for it; a store that outlives a restart serves again once Redis is back), and
// boards spread over several Redis servers, and the standings of a board sent together.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "server/src/RedisBoardStore.h"
#include "tests/server/ServerProcess.h"

namespace servertest {
namespace {

using leaderboard::Player;
using leaderboard::RedisBoardStore;
using leaderboard::StoreUnavailable;

// A stand-in for Redis on a loopback port that answers each command of one connection with
// what `answer` returns (raw protocol text), so a test can play a Redis in any state.
class FakeRedis {
 public:
  using Answer = std::function<std::string(const std::vector<std::string>& command)>;

  explicit FakeRedis(Answer answer) : answer_(std::move(answer)) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeRedis() {
    shutdown(listener_, SHUT_RDWR);
    if (int client = client_.load(); client >= 0) shutdown(client, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  int port() const { return port_; }

 private:
  void Serve() {
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    client_ = client;
    std::string pending;
    char buffer[4096];
    for (;;) {
      std::vector<std::string> command;
      while (!Parse(pending, command)) {
        ssize_t count = recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0) {
          close(client);
          return;
        }
        pending.append(buffer, static_cast<size_t>(count));
      }
      std::string reply = answer_(command);
      send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
  }

  // Takes one complete command (an array of bulk strings) off the front of `pending`.
  static bool Parse(std::string& pending, std::vector<std::string>& command) {
    size_t at = 0;
    auto line = [&](std::string& out) {
      size_t end = pending.find("\r\n", at);
      if (end == std::string::npos) return false;
      out = pending.substr(at + 1, end - at - 1);
      at = end + 2;
      return true;
    };
    std::string header;
    if (!line(header)) return false;
    std::vector<std::string> parts;
    for (int i = 0, count = std::stoi(header); i < count; ++i) {
      std::string length;
      if (!line(length)) return false;
      size_t size = std::stoul(length);
      if (pending.size() < at + size + 2) return false;
      parts.push_back(pending.substr(at, size));
      at += size + 2;
    }
    pending.erase(0, at);
    command = std::move(parts);
    return true;
  }

  Answer answer_;
  int listener_ = -1;
  std::atomic<int> client_{-1};
  int port_ = 0;
  std::thread thread_;
};

std::string Bulk(const std::string& text) {
  std::string reply = "$";
  reply.append(std::to_string(text.size())).append("\r\n").append(text).append("\r\n");
  return reply;
}

TEST(RedisRestartTest, AStoreOpenedWhileRedisLoadsItsDataWaitsUntilItIsLoaded) {
  const std::string digest(40, 'a');
  int asked = 0;
  FakeRedis redis([&](const std::vector<std::string>& command) -> std::string {
    if (command.at(0) != "SCRIPT") return "-ERR unexpected\r\n";
    return ++asked <= 3 ? "-LOADING Redis is loading the dataset in memory\r\n" : Bulk(digest);
  });
  RedisBoardStore store({{"127.0.0.1", redis.port()}}, {"8"});
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(store.StandingScriptDigest(), digest);
}

TEST(RedisRestartTest, AnErrorOtherThanLoadingFailsAtOnceAndSaysWhatRedisSaid) {
  FakeRedis redis([](const std::vector<std::string>&) { return std::string("-NOPERM no scripts for you\r\n"); });
  try {
    RedisBoardStore store({{"127.0.0.1", redis.port()}}, {"8"});
    FAIL() << "opened a store on a Redis that refused the script";
  } catch (const StoreUnavailable& error) {
    EXPECT_NE(std::string(error.what()).find("NOPERM no scripts for you"), std::string::npos) << error.what();
  }
}

TEST(RedisRestartTest, AStoreThatOutlivesARedisRestartServesAgainAndKeepsWhatWasAcknowledged) {
  StoreUnderTest redis("redis");
  const int port = std::stoi(redis.location().substr(redis.location().rfind(':') + 1));
  RedisBoardStore store({{"127.0.0.1", port}}, {"8"});
  const Player ada{"ada", "Ada"};
  ASSERT_EQ(store.Submit({"8", ada, 10, 2}, 1200).score, 1200);

  // Both ways of reading: a connection of its own, and the pipeline the server's requests take.
  using Read = std::function<leaderboard::Standing()>;
  const std::vector<std::pair<std::string, Read>> reads = {
      {"own connection", [&] { return store.Read({"8", ada, 10, 2}); }},
      {"pipeline", [&] {
         std::promise<leaderboard::Standing> result;
         store.ReadLater({"8", ada, 10, 2}, [&](std::exception_ptr error, leaderboard::Standing standing) {
           if (error) return result.set_exception(error);
           result.set_value(std::move(standing));
         });
         return result.get_future().get();
       }},
  };
  for (const auto& [way, read] : reads) {
    SCOPED_TRACE(way);
    // The restarted Redis has its data back but none of the scripts the store loaded before.
    redis.KillAndRestart();
    std::optional<leaderboard::Standing> standing;
    for (int attempt = 0; attempt < 3 && !standing; ++attempt) {
      try {
        standing = read();
      } catch (const StoreUnavailable&) {
        // the connection from before the restart is dead; the next call opens a new one
      }
    }
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->score, 1200);
    EXPECT_EQ(standing->rank, 1);
  }
}

TEST(RedisRestartTest, TheSeedToolReportsARedisThatDiesMidLoadInsteadOfAborting) {
  auto folder = std::filesystem::temp_directory_path() / ("vantor-seed-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto redis = std::make_unique<RedisServer>(folder);
  // Far more players than it can write before the kill, each write synced.
  ChildProcess seed({VANTOR_LEADERBOARD_SEED_BINARY, redis->StoreLocation(), "100000000", (folder / "tokens").string()},
                    nullptr);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  redis->Kill();
  std::optional<int> status = seed.ExitsWithin(std::chrono::seconds(60));
  ASSERT_TRUE(status) << "the seed tool went on after its Redis died";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  redis.reset();
  std::filesystem::remove_all(folder);
}

TEST(RedisShardsTest, EachBoardLivesWholeOnOneRedisAndTheVariantsSpreadOverAll) {
  StoreUnderTest store("redis_sharded");
  std::vector<leaderboard::RedisAddress> addresses;
  std::istringstream list(store.location().substr(std::string("redis://").size()));
  for (std::string address; std::getline(list, address, ',');)
    addresses.push_back({"127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1))});
  ASSERT_EQ(addresses.size(), 3u);
  RedisBoardStore boards(addresses, {"8", "9", "10", "11"});
  for (const char* board : {"8", "9", "10", "11"}) boards.Record(board, {"ada", "Ada"}, 50);

  std::map<std::string, int> holders;  // board -> how many Redis servers hold any of its keys
  std::set<size_t> used;
  for (size_t i = 0; i < addresses.size(); ++i) {
    leaderboard::RedisInstance redis(addresses[i]);
    for (const char* board : {"8", "9", "10", "11"}) {
      leaderboard::RedisReply keys = redis.Connect().Command({"KEYS", "{lb:" + std::string(board) + "}:*"});
      if (keys->elements == 0) continue;
      EXPECT_EQ(keys->elements, 3u) << "board " << board << " is split";
      ++holders[board];
      used.insert(i);
    }
  }
  for (const char* board : {"8", "9", "10", "11"}) EXPECT_EQ(holders[board], 1) << "board " << board;
  EXPECT_EQ(used.size(), 3u);
}

// While Redis holds every command back, the standings the store is asked for queue up and go
// out a board's at a time in a few script calls. Whatever order Redis then runs them in, each
// must see the board as the ones run before it left it: a submission that ranks among the
// leaders is in its own leader list, and the lowest player's read sees every player so far.
TEST(RedisPipelineTest, StandingsQueuedTogetherRunAsFewScriptCallsAndEachSeesTheOnesBeforeIt) {
  constexpr int kPlayers = 200;
  constexpr int kLeaders = 3;
  StoreUnderTest redis("redis");
  // Before the store, so that a failed assertion's early return ends the store's threads,
  // which may still be answering, before the promises they answer go.
  std::vector<std::promise<leaderboard::Standing>> submitted(kPlayers), readByLowest(kPlayers);
  const int port = std::stoi(redis.location().substr(redis.location().rfind(':') + 1));
  RedisBoardStore store({{"127.0.0.1", port}}, {"8"});
  leaderboard::RedisInstance admin({"127.0.0.1", port});
  admin.Connect().Command({"CONFIG", "RESETSTAT"});
  admin.Connect().Command({"CLIENT", "PAUSE", "300", "ALL"});

  auto keep = [](std::promise<leaderboard::Standing>& result) {
    return [&result](std::exception_ptr error, leaderboard::Standing standing) {
      if (error) return result.set_exception(error);
      result.set_value(std::move(standing));
    };
  };
  // Built by appending: GCC 12 misreads a literal plus a temporary string at -O3 (-Wrestrict).
  auto id = [](int i) { return std::string("p").append(std::to_string(i)); };
  const Player lowest{id(0), "Player 0"};
  for (int i = 0; i < kPlayers; ++i) {
    const Player player{id(i), std::string("Player ").append(std::to_string(i))};
    store.SubmitLater({"8", player, kLeaders, 1}, 100 + i, keep(submitted[i]));
    store.ReadLater({"8", lowest, kLeaders, 1}, keep(readByLowest[i]));
  }

  for (int i = 0; i < kPlayers; ++i) {
    SCOPED_TRACE(id(i));
    const leaderboard::Standing own = submitted[i].get_future().get();
    EXPECT_EQ(own.score, 100 + i);
    ASSERT_GE(own.rank, 1);
    if (own.rank <= kLeaders) {
      ASSERT_GE(own.leaders.size(), static_cast<size_t>(own.rank));
      EXPECT_EQ(own.leaders[own.rank - 1].playerId, id(i));
    }
    const leaderboard::Standing low = readByLowest[i].get_future().get();
    if (low.rank == 0) continue;  // run before the lowest player's own submission
    EXPECT_EQ(low.leaders.size(), static_cast<size_t>(std::min<std::int64_t>(kLeaders, low.rank)));
    for (size_t at = 1; at < low.leaders.size(); ++at) EXPECT_GE(low.leaders[at - 1].score, low.leaders[at].score);
  }
  leaderboard::RedisReply calls = admin.Connect().Command({"INFO", "commandstats"});
  const std::string stats = leaderboard::ReplyText(calls.get());
  const size_t at = stats.find("cmdstat_evalsha:calls=");
  ASSERT_NE(at, std::string::npos) << stats;
  EXPECT_LE(std::stoi(stats.substr(at + std::strlen("cmdstat_evalsha:calls="))), 20) << "of " << 2 * kPlayers;
}

}  // namespace
}  // namespace servertest
