/*
 * Spreads the remembered logins over 16 maps, each under its own mutex, so that requests for
 * tokens in different shards do not wait for each other.
 */
#include "server/src/LoginCache.h"

#include <algorithm>
#include <functional>

namespace leaderboard {

LoginCache::LoginCache(size_t maxEntries) : maxPerShard_(std::max<size_t>(1, maxEntries / 16)) {}

LoginCache::Shard& LoginCache::ShardOf(const std::string& tokenHash) {
  return shards_[std::hash<std::string>{}(tokenHash) % shards_.size()];
}

std::optional<std::string> LoginCache::PlayerId(const std::string& tokenHash) {
  Shard& shard = ShardOf(tokenHash);
  std::lock_guard<std::mutex> lock(shard.mutex);
  auto found = shard.ids.find(tokenHash);
  if (found == shard.ids.end()) return std::nullopt;
  return found->second;
}

void LoginCache::Remember(const std::string& tokenHash, const std::string& playerId) {
  Shard& shard = ShardOf(tokenHash);
  std::lock_guard<std::mutex> lock(shard.mutex);
  // Tested before the insert, so a shard holds at most maxPerShard_ ids, 16384 by default.
  if (shard.ids.size() >= maxPerShard_) shard.ids.clear();
  shard.ids.emplace(tokenHash, playerId);
}

}  // namespace leaderboard
