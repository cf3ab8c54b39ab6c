#pragma once
// Commands of many requests at once to one Redis, over a few connections of its own. Each
// connection's thread takes every command queued while it waited for its last replies, sends
// them in one write and reads their replies in order, so that a busy server makes one round
// trip for many requests, and a Redis that syncs its log before answering a write syncs once
// for all the writes that came in together. A connection that fails is opened again for the
// next batch; the commands it carried are answered as failed.
//
// Commands sent in a group (a board's standings) that are queued together go out as one
// command, which the pipeline's `Combine` makes of their arguments in the order they were
// sent, so that Redis pays its cost of a command (a script's, above all) once for them all,
// and the reply can carry what they share once.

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
  // Gets the command's reply, or null when Redis could not be reached or failed to answer.
  // The reply lives only for the call. Called on one of the pipeline's threads; may send more
  // commands.
  using Done = std::function<void(const redisReply* reply)>;
  // For a command sent in a group: the reply of the command it went out in, and its place
  // among the ones that command combined.
  using GroupDone = std::function<void(const redisReply* reply, size_t place)>;
  // The command that does the work of each of `arguments` of one group in turn.
  using Combine = std::function<std::vector<std::string>(const std::string& group,
                                                          const std::vector<const std::vector<std::string>*>& arguments)>;

  RedisPipeline(RedisAddress address, int connections, Combine combine = nullptr);
  // Answers whatever is still queued as failed.
  ~RedisPipeline();
  RedisPipeline(const RedisPipeline&) = delete;
  RedisPipeline& operator=(const RedisPipeline&) = delete;

  void Send(const std::vector<std::string>& command, Done done);
  void SendInGroup(std::string group, std::vector<std::string> arguments, GroupDone done);

 private:
  struct Queued {
    std::string command;  // in Redis's wire format; empty for one in a group
    std::string group;
    std::vector<std::string> arguments;
    GroupDone done;  // a single command's at place 0
  };
  // One command of a batch as written to Redis, and the queued ones it answers.
  struct Outgoing {
    std::string command;
    std::vector<Queued*> answers;
    bool combined;
  };
  void Enqueue(Queued queued);
  std::vector<Outgoing> Combined(std::vector<Queued>& batch) const;
  static void Answer(const Outgoing& command, const redisReply* reply);
  void Run();

  RedisAddress address_;
  Combine combine_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::vector<Queued> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace leaderboard
