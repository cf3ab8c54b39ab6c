#include "server/src/RedisBoardStore.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

namespace leaderboard {

struct Script {
  const char* source;
  std::string digest;
};

namespace {

// KEYS: sorted set, members, names, sequence. ARGV: player, name, score ('' to only read),
// leaders, around. Returns {best, rank, rank of the first neighbour, leaders, neighbours};
// lists are flat triples of id, name, score. Best and rank are 0 for a player with no entry.
const char* const kStandingScript = R"lua(
local z, m, n, seqKey = KEYS[1], KEYS[2], KEYS[3], KEYS[4]
local player = ARGV[1]
local member = redis.call('HGET', m, player)
if ARGV[3] ~= '' then
  local score = tonumber(ARGV[3])
  local best = member and tonumber(redis.call('ZSCORE', z, member))
  if not best or score > best then
    if member then redis.call('ZREM', z, member) end
    local seq = redis.call('INCR', seqKey)
    member = string.format('%014x', 9007199254740991 - seq) .. player
    redis.call('ZADD', z, score, member)
    redis.call('HSET', m, player, member)
  end
  -- Only a change is written: an unchanged hash costs no log write and no fsync.
  if redis.call('HGET', n, player) ~= ARGV[2] then redis.call('HSET', n, player, ARGV[2]) end
end
local leaders = tonumber(ARGV[4])
local top, near, rank, first = {}, {}, 0, 0
if leaders > 0 then top = redis.call('ZREVRANGE', z, 0, leaders - 1, 'WITHSCORES') end
if member then
  rank = redis.call('ZREVRANK', z, member)
  local around = tonumber(ARGV[5])
  first = math.max(0, rank - around)
  near = redis.call('ZREVRANGE', z, first, rank + around, 'WITHSCORES')
end
-- Every call into Redis costs: the names of both lists come from one lookup, and the player's
-- best from their own row in the neighbours.
local ids = {}
for i = 1, #top, 2 do ids[#ids + 1] = string.sub(top[i], 15) end
for i = 1, #near, 2 do ids[#ids + 1] = string.sub(near[i], 15) end
local names = {}
if #ids > 0 then names = redis.call('HMGET', n, unpack(ids)) end
local function entries(list, offset)
  local out = {}
  for k = 1, #list / 2 do
    out[#out + 1] = ids[offset + k]
    out[#out + 1] = names[offset + k] or ''
    out[#out + 1] = list[2 * k]
  end
  return out
end
if not member then return {'0', 0, 0, entries(top, 0), {}} end
return {near[2 * (rank - first) + 2], rank + 1, first + 1, entries(top, 0), entries(near, #top / 2)}
)lua";

// KEYS: names. ARGV: player, new name. Renames only where the player has an entry.
const char* const kRenameScript = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 1 then redis.call('HSET', KEYS[1], ARGV[1], ARGV[2]) end
return 0
)lua";

std::string BoardKey(const std::string& board, const char* part) { return "{lb:" + board + "}:" + part; }

struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::string Text(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS || reply->type == REDIS_REPLY_ERROR)
    return std::string(reply->str, reply->len);
  if (reply->type == REDIS_REPLY_INTEGER) return std::to_string(reply->integer);
  return "";
}

// Sorted-set scores come back as decimal text of a double; every score we store is integral.
std::int64_t Number(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
  return static_cast<std::int64_t>(std::strtod(Text(reply).c_str(), nullptr));
}

std::vector<RankedEntry> Entries(const redisReply* list, std::int64_t firstRank) {
  std::vector<RankedEntry> entries;
  if (list->type != REDIS_REPLY_ARRAY) return entries;
  for (size_t i = 0; i + 2 < list->elements; i += 3) {
    entries.push_back({Text(list->element[i]), Text(list->element[i + 1]), Number(list->element[i + 2]),
                       firstRank + static_cast<std::int64_t>(i / 3)});
  }
  return entries;
}

// A Redis that has just started answers every command with LOADING until it has read its
// append-only file back, which takes seconds for a large one.
bool IsLoading(const redisReply* reply) {
  return reply->type == REDIS_REPLY_ERROR && Text(reply).rfind("LOADING", 0) == 0;
}

constexpr auto kLoadingWait = std::chrono::seconds(120);

}  // namespace

// One connection taken from the pool; a connection that saw an error is closed, not returned.
class RedisBoardStore::Lease {
 public:
  Lease(RedisBoardStore& store, redisContext* context) : store_(store), context_(context) {}
  Lease(Lease&& other) noexcept : store_(other.store_), context_(other.context_) { other.context_ = nullptr; }
  ~Lease() {
    if (!context_) return;
    if (context_->err) {
      redisFree(context_);
      return;
    }
    std::lock_guard<std::mutex> lock(store_.idleMutex_);
    store_.idle_.emplace_back(context_);
  }

  // Sends every command, then reads every reply: one round trip for the lot.
  std::vector<Reply> Pipeline(const std::vector<std::vector<std::string>>& commands) {
    for (const auto& command : commands) {
      std::vector<const char*> argv;
      std::vector<size_t> lengths;
      for (const std::string& part : command) {
        argv.push_back(part.data());
        lengths.push_back(part.size());
      }
      redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    std::vector<Reply> replies;
    for (size_t i = 0; i < commands.size(); ++i) {
      void* reply = nullptr;
      if (redisGetReply(context_, &reply) != REDIS_OK || !reply)
        throw StoreUnavailable(std::string("redis: ") + (context_->err ? context_->errstr : "no reply"));
      replies.emplace_back(static_cast<redisReply*>(reply));
    }
    return replies;
  }

  Reply Command(const std::vector<std::string>& command) { return std::move(Pipeline({command}).front()); }

  // Runs a script by its digest; a Redis that lost its script cache (a restart) gets the source.
  Reply Script(const Script& script, const std::vector<std::string>& keys, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"EVALSHA", script.digest, std::to_string(keys.size())};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), args.begin(), args.end());
    Reply reply = Command(command);
    if (reply->type == REDIS_REPLY_ERROR && Text(reply.get()).rfind("NOSCRIPT", 0) == 0) {
      command[0] = "EVAL";
      command[1] = script.source;
      reply = Command(command);
    }
    if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis script: " + Text(reply.get()));
    return reply;
  }

 private:
  RedisBoardStore& store_;
  redisContext* context_;
};

void RedisBoardStore::ContextDeleter::operator()(redisContext* context) const { redisFree(context); }

RedisBoardStore::RedisBoardStore(std::string host, int port, std::vector<std::string> boards)
    : host_(std::move(host)), port_(port), boards_(std::move(boards)) {
  Lease lease = Connect();
  standingScript_ = std::make_unique<Script>(Script{kStandingScript, Load(lease, kStandingScript)});
}

// Waits out a Redis that is still loading its data (bounded), so that a server started right
// after Redis restarts comes up instead of giving up.
std::string RedisBoardStore::Load(Lease& lease, const char* source) {
  const auto deadline = std::chrono::steady_clock::now() + kLoadingWait;
  bool told = false;
  for (;;) {
    Reply digest = lease.Command({"SCRIPT", "LOAD", source});
    if (digest->type == REDIS_REPLY_STRING) {
      if (told) std::cerr << "vantor-leaderboard: redis " << Address() << " has loaded its data" << std::endl;
      return Text(digest.get());
    }
    if (!IsLoading(digest.get()) || std::chrono::steady_clock::now() >= deadline)
      throw StoreUnavailable("redis " + Address() + ": cannot load a script: " + Text(digest.get()));
    if (!told) {
      std::cerr << "vantor-leaderboard: redis " << Address() << " is loading its data; waiting up to "
                << std::chrono::duration_cast<std::chrono::seconds>(kLoadingWait).count() << " s" << std::endl;
      told = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string RedisBoardStore::Address() const { return host_ + ":" + std::to_string(port_); }

RedisBoardStore::~RedisBoardStore() = default;

RedisBoardStore::Lease RedisBoardStore::Connect() {
  {
    std::lock_guard<std::mutex> lock(idleMutex_);
    if (!idle_.empty()) {
      redisContext* context = idle_.back().release();
      idle_.pop_back();
      return Lease(*this, context);
    }
  }
  timeval timeout{2, 0};
  redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, timeout);
  if (!context || context->err) {
    std::string message = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    throw StoreUnavailable("redis " + Address() + ": " + message);
  }
  redisSetTimeout(context, timeout);
  return Lease(*this, context);
}

void RedisBoardStore::AddPlayer(const Player& player, const std::string& tokenHash) {
  Reply reply = Connect().Command({"HSET", "tok:" + tokenHash, "id", player.id, "name", player.name});
  if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis: " + Text(reply.get()));
}

std::optional<Player> RedisBoardStore::PlayerForToken(const std::string& tokenHash) {
  Reply reply = Connect().Command({"HMGET", "tok:" + tokenHash, "id", "name"});
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 || reply->element[0]->type != REDIS_REPLY_STRING)
    return std::nullopt;
  return Player{Text(reply->element[0]), Text(reply->element[1])};
}

void RedisBoardStore::Rename(const Player& renamed, const std::string& tokenHash) {
  std::vector<std::vector<std::string>> commands = {{"HSET", "tok:" + tokenHash, "name", renamed.name}};
  for (const std::string& board : boards_)
    commands.push_back({"EVAL", kRenameScript, "1", BoardKey(board, "n"), renamed.id, renamed.name});
  for (const Reply& reply : Connect().Pipeline(commands))
    if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis: " + Text(reply.get()));
}

Standing RedisBoardStore::RunStanding(const StandingQuery& query, const std::string& score) {
  Reply reply = Connect().Script(
      *standingScript_,
      {BoardKey(query.board, "z"), BoardKey(query.board, "m"), BoardKey(query.board, "n"), BoardKey(query.board, "seq")},
      {query.player.id, query.player.name, score, std::to_string(query.leaders), std::to_string(query.around)});
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 5) throw StoreUnavailable("redis: unexpected reply");
  Standing standing;
  standing.score = Number(reply->element[0]);
  standing.rank = Number(reply->element[1]);
  standing.leaders = Entries(reply->element[3], 1);
  for (RankedEntry& entry : Entries(reply->element[4], Number(reply->element[2])))
    if (entry.playerId != query.player.id) standing.around.push_back(std::move(entry));
  return standing;
}

const std::string& RedisBoardStore::StandingScriptDigest() const { return standingScript_->digest; }

void RedisBoardStore::Record(const std::string& board, const Player& player, std::int64_t score) {
  RunStanding({board, player, 0, 0}, std::to_string(score));
}

Standing RedisBoardStore::Submit(const StandingQuery& query, std::int64_t score) {
  return RunStanding(query, std::to_string(score));
}

Standing RedisBoardStore::Read(const StandingQuery& query) { return RunStanding(query, ""); }

std::vector<RankedEntry> RedisBoardStore::Leaders(const std::string& board, int count) {
  return RunStanding({board, Player{}, count, 0}, "").leaders;
}

}  // namespace leaderboard
