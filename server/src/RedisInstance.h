#pragma once
// One Redis server the store talks to: a pool of connections to it, each used by one request
// at a time, and the scripts loaded into it. A connection that saw an error is closed rather
// than reused, so a Redis that restarts is reached again on the next call.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace leaderboard {

struct RedisAddress {
  std::string host;
  int port = 6379;
  std::string Text() const { return host + ":" + std::to_string(port); }
};

struct RedisScript {
  const char* source;
  std::string digest;
};

struct RedisReplyDeleter {
  void operator()(redisReply* reply) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

// The text of a string, status, error or integer reply; empty for the others.
std::string ReplyText(const redisReply* reply);

class RedisInstance {
 public:
  // Connects once to check that Redis is there; throws StoreUnavailable when it is not.
  explicit RedisInstance(RedisAddress address);
  ~RedisInstance();

  class Lease;
  // A connection of the pool, or a new one; throws StoreUnavailable when Redis is unreachable.
  Lease Connect();
  // Loads a script and returns its digest, waiting out (bounded) a Redis that is still
  // reading its data back after a start.
  std::string Load(const char* source);
  const RedisAddress& address() const { return address_; }

 private:
  struct ContextDeleter {
    void operator()(redisContext* context) const;
  };
  using Context = std::unique_ptr<redisContext, ContextDeleter>;

  RedisAddress address_;
  std::mutex idleMutex_;
  std::vector<Context> idle_;
};

// One connection taken from the pool, given back when the lease ends.
class RedisInstance::Lease {
 public:
  Lease(RedisInstance& instance, redisContext* context) : instance_(instance), context_(context) {}
  Lease(Lease&& other) noexcept : instance_(other.instance_), context_(other.context_) { other.context_ = nullptr; }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Lease& operator=(Lease&&) = delete;
  ~Lease();

  // Sends every command, then reads every reply: one round trip for the lot.
  std::vector<RedisReply> Pipeline(const std::vector<std::vector<std::string>>& commands);
  RedisReply Command(const std::vector<std::string>& command);
  // Runs a script by its digest; a Redis that lost its script cache (a restart) gets the source.
  RedisReply Script(const RedisScript& script, const std::vector<std::string>& keys,
                    const std::vector<std::string>& args);

 private:
  RedisInstance& instance_;
  redisContext* context_;
};

}  // namespace leaderboard
