/*
 * Keeps a stack of idle hiredis connections to one Redis and lends them out as leases, opening a
 * new one when the stack is empty. A command travels through a lease as a batch: it is written to
 * the connection's buffer, sent, and answered by an owned reply. Transport failures become
 * StoreUnavailable, while an error reply from Redis comes back as an ordinary reply that the
 * caller must check. The mutex guards only the stack, so network waits never hold it.
 */
#include "server/src/RedisInstance.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "server/src/BoardStore.h"

namespace leaderboard {

namespace {

// A Redis that has just started answers every command with LOADING until it has read its
// append-only file back, which takes seconds for a large one.
bool IsLoading(const redisReply* reply) {
  return reply->type == REDIS_REPLY_ERROR && ReplyText(reply).rfind("LOADING", 0) == 0;
}

constexpr auto kLoadingWait = std::chrono::seconds(120);

}  // namespace

void RedisReplyDeleter::operator()(redisReply* reply) const { freeReplyObject(reply); }

std::string ReplyText(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS || reply->type == REDIS_REPLY_ERROR)
    return std::string(reply->str, reply->len);
  if (reply->type == REDIS_REPLY_INTEGER) return std::to_string(reply->integer);
  // Nil and arrays also end up here, so a caller that must tell nil from an empty string has to
  // check the type.
  return "";
}

void RedisInstance::ContextDeleter::operator()(redisContext* context) const { redisFree(context); }

// The returned lease ends with this statement, which puts the connection into the pool for the
// first request.
RedisInstance::RedisInstance(RedisAddress address) : address_(std::move(address)) { Connect(); }

// Leases refer back to this pool, so they must all have ended by now.
RedisInstance::~RedisInstance() = default;

RedisInstance::Lease RedisInstance::Connect() {
  {
    std::lock_guard<std::mutex> lock(idleMutex_);
    if (!idle_.empty()) {
      // Released before the pop, which would otherwise close the connection being lent.
      redisContext* context = idle_.back().release();
      idle_.pop_back();
      return Lease(*this, context);
    }
  }
  timeval timeout{2, 0};
  redisContext* context = redisConnectWithTimeout(address_.host.c_str(), address_.port, timeout);
  if (!context || context->err) {
    // Copied first, because errstr lives inside the context freed next.
    std::string message = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    throw StoreUnavailable("redis " + address_.Text() + ": " + message);
  }
  // The connect timeout covers connecting only; this one limits each later read and write to 2 s.
  redisSetTimeout(context, timeout);
  return Lease(*this, context);
}

std::string RedisInstance::Load(const char* source) {
  Lease lease = Connect();
  const auto deadline = std::chrono::steady_clock::now() + kLoadingWait;
  bool told = false;
  for (;;) {
    RedisReply digest = lease.Command({"SCRIPT", "LOAD", source});
    if (digest->type == REDIS_REPLY_STRING) {
      if (told) std::cerr << "vantor-leaderboard: redis " << address_.Text() << " has loaded its data" << std::endl;
      return ReplyText(digest.get());
    }
    // Only LOADING is retried: at 100 ms a try, 120 s allows at most about 1200 tries.
    if (!IsLoading(digest.get()) || std::chrono::steady_clock::now() >= deadline)
      throw StoreUnavailable("redis " + address_.Text() + ": cannot load a script: " + ReplyText(digest.get()));
    if (!told) {
      std::cerr << "vantor-leaderboard: redis " << address_.Text() << " is loading its data; waiting up to "
                << std::chrono::duration_cast<std::chrono::seconds>(kLoadingWait).count() << " s" << std::endl;
      told = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

RedisInstance::Lease::~Lease() {
  if (!context_) return;
  // Error replies leave err unset, so they don't cost the connection.
  if (context_->err) {
    redisFree(context_);
    return;
  }
  std::lock_guard<std::mutex> lock(instance_.idleMutex_);
  instance_.idle_.emplace_back(context_);
}

std::vector<RedisReply> RedisInstance::Lease::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const auto& command : commands) {
    argv.clear();
    lengths.clear();
    for (const std::string& part : command) {
      argv.push_back(part.data());
      lengths.push_back(part.size());
    }
    // Only copies the command into the output buffer, so argv can be reused; the first
    // redisGetReply below sends the lot.
    redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
  }
  std::vector<RedisReply> replies;
  replies.reserve(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    void* reply = nullptr;
    // Replies arrive in sending order, so replies[i] answers commands[i]. All must be read, or the
    // connection's next user would get leftovers.
    if (redisGetReply(context_, &reply) != REDIS_OK || !reply)
      throw StoreUnavailable("redis " + instance_.address_.Text() + ": " + (context_->err ? context_->errstr : "no reply"));
    replies.emplace_back(static_cast<redisReply*>(reply));
  }
  return replies;
}

RedisReply RedisInstance::Lease::Command(const std::vector<std::string>& command) {
  return std::move(Pipeline({command}).front());
}

RedisReply RedisInstance::Lease::Script(const RedisScript& script, const std::vector<std::string>& keys,
                                        const std::vector<std::string>& args) {
  std::vector<std::string> command = {"EVALSHA", script.digest, std::to_string(keys.size())};
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), args.begin(), args.end());
  RedisReply reply = Command(command);
  // NOSCRIPT means nothing ran, so the retry cannot apply the script twice. EVAL also caches the
  // source, so later EVALSHA calls find it.
  if (reply->type == REDIS_REPLY_ERROR && ReplyText(reply.get()).rfind("NOSCRIPT", 0) == 0) {
    command[0] = "EVAL";
    command[1] = script.source;
    reply = Command(command);
  }
  if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis script: " + ReplyText(reply.get()));
  return reply;
}

}  // namespace leaderboard
