#include "server/src/RedisPipeline.h"

#include <hiredis/hiredis.h>

#include <string_view>
#include <unordered_map>

namespace leaderboard {

namespace {

// A reply that takes longer than this counts as a failure of the connection.
constexpr timeval kReplyTimeout{2, 0};

// A combined command runs in Redis as one, holding up every other client meanwhile; beyond
// this many, a group's commands go out in more than one.
constexpr size_t kMostCombined = 64;

redisContext* Open(const RedisAddress& address) {
  redisContext* context = redisConnectWithTimeout(address.host.c_str(), address.port, kReplyTimeout);
  if (context && !context->err && redisSetTimeout(context, kReplyTimeout) == REDIS_OK) return context;
  if (context) redisFree(context);
  return nullptr;
}

// The command in Redis's wire format; empty when it cannot be made.
std::string WireFormat(const std::vector<std::string>& command) {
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
  if (size < 0) return "";
  std::string wire(formatted, static_cast<size_t>(size));
  redisFreeCommand(formatted);
  return wire;
}

}  // namespace

RedisPipeline::RedisPipeline(RedisAddress address, int connections, Combine combine)
    : address_(std::move(address)), combine_(std::move(combine)) {
  for (int i = 0; i < connections; ++i) threads_.emplace_back([this] { Run(); });
}

RedisPipeline::~RedisPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  for (Queued& left : queue_) left.done(nullptr, 0);
}

void RedisPipeline::Send(const std::vector<std::string>& command, Done done) {
  std::string wire = WireFormat(command);
  if (wire.empty()) return done(nullptr);
  Enqueue({std::move(wire), "", {}, [done = std::move(done)](const redisReply* reply, size_t) { done(reply); }});
}

void RedisPipeline::SendInGroup(std::string group, std::vector<std::string> arguments, GroupDone done) {
  Enqueue({"", std::move(group), std::move(arguments), std::move(done)});
}

void RedisPipeline::Enqueue(Queued queued) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(queued));
  }
  queued_.notify_one();
}

// A group's commands go out combined where the first of them stood. Commands of different
// groups, and single ones, come from requests in flight at the same time, whose order was
// never fixed (the pipeline's connections run side by side), so it is free among them.
std::vector<RedisPipeline::Outgoing> RedisPipeline::Combined(std::vector<Queued>& batch) const {
  std::vector<Outgoing> outgoing;
  std::unordered_map<std::string_view, size_t> openGroups;  // group -> its outgoing command
  for (Queued& queued : batch) {
    if (queued.group.empty()) {
      outgoing.push_back({std::move(queued.command), {&queued}, false});
      continue;
    }
    auto [open, added] = openGroups.try_emplace(queued.group, outgoing.size());
    if (!added && outgoing[open->second].answers.size() < kMostCombined) {
      outgoing[open->second].answers.push_back(&queued);
      continue;
    }
    open->second = outgoing.size();
    outgoing.push_back({"", {&queued}, true});
  }
  for (Outgoing& command : outgoing) {
    if (!command.combined) continue;
    std::vector<const std::vector<std::string>*> arguments;
    arguments.reserve(command.answers.size());
    for (const Queued* queued : command.answers) arguments.push_back(&queued->arguments);
    command.command = WireFormat(combine_(command.answers.front()->group, arguments));
    // Only when memory runs out.
    if (command.command.empty()) {
      Answer(command, nullptr);
      command.answers.clear();
    }
  }
  std::erase_if(outgoing, [](const Outgoing& command) { return command.answers.empty(); });
  return outgoing;
}

// Hands each queued command the reply of the command it went out in, and its place there.
void RedisPipeline::Answer(const Outgoing& command, const redisReply* reply) {
  for (size_t place = 0; place < command.answers.size(); ++place) command.answers[place]->done(reply, place);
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
    std::vector<Outgoing> outgoing = Combined(batch);
    if (!context) context = Open(address_);
    size_t answered = 0;
    if (context) {
      for (const Outgoing& command : outgoing)
        redisAppendFormattedCommand(context, command.command.data(), command.command.size());
      for (; answered < outgoing.size(); ++answered) {
        void* received = nullptr;
        if (redisGetReply(context, &received) != REDIS_OK || !received) break;
        RedisReply reply(static_cast<redisReply*>(received));
        Answer(outgoing[answered], reply.get());
      }
    }
    if (answered < outgoing.size()) {
      if (context) redisFree(context);
      context = nullptr;
      for (size_t i = answered; i < outgoing.size(); ++i) Answer(outgoing[i], nullptr);
    }
  }
  if (context) redisFree(context);
}

}  // namespace leaderboard
