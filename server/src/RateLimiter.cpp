/*
 * Finds a key's bucket in one of 16 separately locked shards and refills it when it is next
 * touched, so no timer is needed.
 */
#include "server/src/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace leaderboard {

RateLimiter::RateLimiter(int limit, std::chrono::seconds window, size_t maxKeys)
    : limit_(limit),
      perSecond_(window.count() > 0 ? static_cast<double>(limit) / static_cast<double>(window.count()) : 0),
      maxKeysPerShard_(std::max<size_t>(1, maxKeys / 16)) {}

void RateLimiter::Refill(Bucket& bucket, Clock::time_point now) const {
  double seconds = std::chrono::duration<double>(now - bucket.updated).count();
  // A limit of 120 over 60 seconds gives 2 tokens a second, so an empty bucket allows a request
  // after half a second.
  if (seconds > 0) bucket.tokens = std::min(limit_, bucket.tokens + seconds * perSecond_);
  bucket.updated = now;
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
  if (limit_ <= 0) return true;
  Shard& shard = shards_[std::hash<std::string>{}(key) % shards_.size()];
  std::lock_guard<std::mutex> lock(shard.mutex);
  if (shard.buckets.size() >= maxKeysPerShard_) {
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
      Refill(it->second, now);
      // Dropping a full bucket forgets nothing, since a new one starts full too.
      it = it->second.tokens >= limit_ ? shard.buckets.erase(it) : std::next(it);
    }
  }
  auto [found, created] = shard.buckets.try_emplace(key, Bucket{limit_, now});
  Bucket& bucket = found->second;
  if (!created) Refill(bucket, now);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace leaderboard
