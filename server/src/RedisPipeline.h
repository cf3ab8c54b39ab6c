#pragma once
// Commands of many requests at once to one Redis, over a few connections of its own. Each
// connection's thread takes every command queued while it waited for its last replies, sends
// them in one write and reads their replies in order, so that a busy server makes one round
// trip for many requests, and a Redis that syncs its log before answering a write syncs once
// for all the writes that came in together. A connection that fails is opened again for the
// next batch; the commands it carried are answered as failed.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/src/RedisInstance.h"

namespace leaderboard {

class RedisPipeline {
 public:
  // Gets the command's reply, or an empty one when Redis could not be reached or failed to
  // answer. Called on one of the pipeline's threads; may send more commands.
  using Done = std::function<void(RedisReply reply)>;

  RedisPipeline(RedisAddress address, int connections);
  // Answers whatever is still queued as failed.
  ~RedisPipeline();
  RedisPipeline(const RedisPipeline&) = delete;
  RedisPipeline& operator=(const RedisPipeline&) = delete;

  void Send(const std::vector<std::string>& command, Done done);

 private:
  struct Queued {
    std::string command;  // in Redis's wire format
    Done done;
  };
  void Run();

  RedisAddress address_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::vector<Queued> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace leaderboard
