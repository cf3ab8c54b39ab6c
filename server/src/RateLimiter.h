#pragma once
// A token bucket per key (an address or a player token): `limit` requests at once, refilled at
// `limit` per `window`. The buckets live in this process only, so behind a load balancer each
// server enforces its own share. Idle full buckets are dropped when the table grows large,
// so a flood of new keys costs bounded memory. A limit of 0 turns the limiter off.

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace leaderboard {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(int limit, std::chrono::seconds window, size_t maxKeys = 200000);

  // True when the request may go ahead; takes one token from the key's bucket.
  bool Allow(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  void Refill(Bucket& bucket, Clock::time_point now) const;

  double limit_;
  double perSecond_;
  size_t maxKeysPerShard_;
  std::array<Shard, 16> shards_;
};

}  // namespace leaderboard
