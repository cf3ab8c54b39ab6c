#include "server/src/RedisPipeline.h"

#include <hiredis/hiredis.h>

namespace leaderboard {

namespace {

// A reply that takes longer than this counts as a failure of the connection.
constexpr timeval kReplyTimeout{2, 0};

redisContext* Open(const RedisAddress& address) {
  redisContext* context = redisConnectWithTimeout(address.host.c_str(), address.port, kReplyTimeout);
  if (context && !context->err && redisSetTimeout(context, kReplyTimeout) == REDIS_OK) return context;
  if (context) redisFree(context);
  return nullptr;
}

}  // namespace

RedisPipeline::RedisPipeline(RedisAddress address, int connections) : address_(std::move(address)) {
  for (int i = 0; i < connections; ++i) threads_.emplace_back([this] { Run(); });
}

RedisPipeline::~RedisPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  for (Queued& left : queue_) left.done(nullptr);
}

void RedisPipeline::Send(const std::vector<std::string>& command, Done done) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  argv.reserve(command.size());
  lengths.reserve(command.size());
  for (const std::string& part : command) {
    argv.push_back(part.data());
    lengths.push_back(part.size());
  }
  char* formatted = nullptr;
  const int size = redisFormatCommandArgv(&formatted, static_cast<int>(argv.size()), argv.data(), lengths.data());
  if (size < 0) return done(nullptr);
  Queued queued{std::string(formatted, static_cast<size_t>(size)), std::move(done)};
  redisFreeCommand(formatted);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(queued));
  }
  queued_.notify_one();
}

void RedisPipeline::Run() {
  redisContext* context = nullptr;
  std::vector<Queued> batch;
  for (;;) {
    batch.clear();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) break;
      batch.swap(queue_);
    }
    if (!context) context = Open(address_);
    size_t answered = 0;
    if (context) {
      for (const Queued& queued : batch) redisAppendFormattedCommand(context, queued.command.data(), queued.command.size());
      for (; answered < batch.size(); ++answered) {
        void* reply = nullptr;
        if (redisGetReply(context, &reply) != REDIS_OK || !reply) break;
        batch[answered].done(RedisReply(static_cast<redisReply*>(reply)));
      }
    }
    if (answered < batch.size()) {
      if (context) redisFree(context);
      context = nullptr;
      for (size_t i = answered; i < batch.size(); ++i) batch[i].done(nullptr);
    }
  }
  if (context) redisFree(context);
}

}  // namespace leaderboard
