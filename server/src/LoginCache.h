#pragma once
// Which player a token belongs to, remembered by this process so that a board read need not
// ask the store first. A token never changes hands and a player is never removed, so what is
// remembered stays true whatever other servers do; names do change, which is why only the
// player id is kept. Only tokens the store confirmed are remembered (a forged token is looked
// up every time), and a full shard is emptied, so memory stays bounded.

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace leaderboard {

class LoginCache {
 public:
  explicit LoginCache(size_t maxEntries = 262144);

  std::optional<std::string> PlayerId(const std::string& tokenHash);
  void Remember(const std::string& tokenHash, const std::string& playerId);

 private:
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> ids;
  };
  Shard& ShardOf(const std::string& tokenHash);

  size_t maxPerShard_;
  std::array<Shard, 16> shards_;
};

}  // namespace leaderboard
