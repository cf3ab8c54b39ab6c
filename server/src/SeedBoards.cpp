// vantor-leaderboard-seed: fills a store with players for load tests. Every player gets a
// random best on each of the game's boards; their tokens are written one a line, so that a
// load generator can act as any of them. It also prints one player's id and token hash and,
// for Redis, the digest of the board script, so that raw Redis can be measured on the same
// commands the server sends.
#include <atomic>
#include <charconv>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "server/src/RedisBoardStore.h"
#include "server/src/SqliteBoardStore.h"
#include "server/src/StoreFactory.h"
#include "server/src/Tokens.h"

int main(int argc, char** argv) {
  using namespace leaderboard;
  if (argc != 4) {
    std::cerr << "usage: vantor-leaderboard-seed STORE PLAYERS TOKENS_FILE\n";
    return 2;
  }
  std::string location = argv[1];
  int players = 0;
  std::string count = argv[2];
  std::from_chars(count.data(), count.data() + count.size(), players);
  std::ofstream tokens(argv[3]);
  if (players <= 0 || !tokens) {
    std::cerr << "vantor-leaderboard-seed: need a positive player count and a writable tokens file\n";
    return 2;
  }

  std::unique_ptr<BoardStore> store;
  try {
    // A bulk load is rerun from scratch if it fails, so it need not sync every write.
    const std::string sqlite = "sqlite:";
    if (location.rfind(sqlite, 0) == 0)
      store = std::make_unique<SqliteBoardStore>(location.substr(sqlite.size()), SqliteBoardStore::Durability::Bulk);
    else
      store = OpenStore(location, {});
  } catch (const std::exception& error) {
    std::cerr << "vantor-leaderboard-seed: " << error.what() << "\n";
    return 1;
  }

  const unsigned workers = 8;
  std::vector<std::vector<std::string>> made(workers);
  std::string sampleId, sampleTokenHash;
  // A store that fails mid-load (a Redis that dies) stops every worker and the tool reports it,
  // rather than an exception leaving a thread and taking the process down.
  std::atomic<bool> failed{false};
  std::mutex failureMutex;
  std::string failure;
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      std::mt19937 random(w + 1);
      std::uniform_int_distribution<int> score(0, 200000);
      try {
        for (int i = static_cast<int>(w); i < players && !failed; i += static_cast<int>(workers)) {
          Player player{RandomHex(16), "Seed" + std::to_string(100000 + i)};
          std::string token = RandomHex(32);
          store->AddPlayer(player, Sha256Hex(token));
          for (const char* board : {"8", "9", "10", "11"}) store->Record(board, player, score(random));
          made[w].push_back(token);
          if (i == players / 2) {
            sampleId = player.id;
            sampleTokenHash = Sha256Hex(token);
          }
        }
      } catch (const std::exception& error) {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failed.exchange(true)) failure = error.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  if (failed) {
    std::cerr << "vantor-leaderboard-seed: " << failure << "\n";
    return 1;
  }
  for (const auto& list : made)
    for (const std::string& token : list) tokens << token << "\n";
  std::cout << "seeded " << players << " players on boards 8 to 11\n";
  std::cout << "sample-player " << sampleId << " " << sampleTokenHash << "\n";
  if (auto* redis = dynamic_cast<RedisBoardStore*>(store.get()))
    std::cout << "standing-script " << redis->StandingScriptDigest() << "\n";
  return 0;
}
