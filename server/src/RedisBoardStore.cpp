#include "server/src/RedisBoardStore.h"

#include <hiredis/hiredis.h>

#include <cstdlib>
#include <map>
#include <string_view>

#include "server/src/Validation.h"

namespace leaderboard {

namespace {

// A board's entry for a player is one sorted-set member: the inverted sequence number of the
// moment the best was reached (14 hex digits, so that equal scores rank the earlier first),
// the player id, a line break, the name. A list read from the set then needs no name lookup.
// KEYS: sorted set, player -> member, sequence. ARGV: five for each standing, run in turn:
// player, name, score ('' to only read), leaders, around. Returns {standings, leader lists}:
// for each standing {best, rank, rank of the first neighbour, its leader list's place in the
// leader lists (from 1), neighbours}; lists are flat pairs of member and score. Best and rank
// are 0 for a player with no entry. Many players' standings in one call cost Redis a script's
// run once, and the leaders are read and sent once until a write changes them.
const char* const kStandingScript = R"lua(
local z, m, seqKey = KEYS[1], KEYS[2], KEYS[3]
local standings, leaderLists, current = {}, {}, {}
for at = 1, #ARGV, 5 do
  local player, name, submitted = ARGV[at], ARGV[at + 1], ARGV[at + 2]
  local leaders, around = tonumber(ARGV[at + 3]), tonumber(ARGV[at + 4])
  local member = redis.call('HGET', m, player)
  if submitted ~= '' then
    local score = tonumber(submitted)
    local best = member and tonumber(redis.call('ZSCORE', z, member))
    local named = member and string.sub(member, 16 + #player) == name
    -- Only a change is written: an unchanged entry costs no log write and no fsync.
    if not best or score > best or not named then
      local prefix
      if best and score <= best then
        prefix, score = string.sub(member, 1, 14), best
      else
        prefix = string.format('%014x', 9007199254740991 - redis.call('INCR', seqKey))
      end
      if member then redis.call('ZREM', z, member) end
      member = prefix .. player .. '\n' .. name
      redis.call('ZADD', z, score, member)
      redis.call('HSET', m, player, member)
      current = {}
    end
  end
  local list = current[leaders]
  if not list then
    local top = {}
    if leaders > 0 then top = redis.call('ZREVRANGE', z, 0, leaders - 1, 'WITHSCORES') end
    leaderLists[#leaderLists + 1] = top
    list = #leaderLists
    current[leaders] = list
  end
  if not member then
    standings[#standings + 1] = {'0', 0, 0, list, {}}
  else
    local rank = redis.call('ZREVRANK', z, member)
    local first = math.max(0, rank - around)
    local near = redis.call('ZREVRANGE', z, first, rank + around, 'WITHSCORES')
    -- The player's best is their own row among the neighbours.
    standings[#standings + 1] = {near[2 * (rank - first) + 2], rank + 1, first + 1, list, near}
  end
end
return {standings, leaderLists}
)lua";

// KEYS: sorted set, player -> member. ARGV: player, new name. Renames only where the player
// has an entry, keeping its score and its place among equal scores.
const char* const kRenameScript = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return 0 end
local renamed = string.sub(member, 1, 14) .. ARGV[1] .. '\n' .. ARGV[2]
if renamed == member then return 0 end
local score = redis.call('ZSCORE', KEYS[1], member)
redis.call('ZREM', KEYS[1], member)
redis.call('ZADD', KEYS[1], score, renamed)
redis.call('HSET', KEYS[2], ARGV[1], renamed)
return 1
)lua";

std::string BoardKey(const std::string& board, const char* part) { return "{lb:" + board + "}:" + part; }

// Sorted-set scores come back as decimal text of a double; every score we store is integral.
std::int64_t Number(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
  return static_cast<std::int64_t>(std::strtod(ReplyText(reply).c_str(), nullptr));
}

// Pairs of member and score, in rank order from `firstRank`.
std::vector<RankedEntry> Entries(const redisReply* list, std::int64_t firstRank) {
  constexpr size_t kOrderDigits = 14;
  std::vector<RankedEntry> entries;
  if (list->type != REDIS_REPLY_ARRAY) return entries;
  entries.reserve(list->elements / 2);
  for (size_t i = 0; i + 1 < list->elements; i += 2) {
    const redisReply* member = list->element[i];
    if (member->type != REDIS_REPLY_STRING || member->len < kOrderDigits) throw StoreUnavailable("redis: bad entry");
    std::string_view idAndName(member->str + kOrderDigits, member->len - kOrderDigits);
    size_t lineBreak = idAndName.find('\n');
    if (lineBreak == std::string_view::npos) throw StoreUnavailable("redis: bad entry");
    entries.push_back({std::string(idAndName.substr(0, lineBreak)), std::string(idAndName.substr(lineBreak + 1)),
                       Number(list->element[i + 1]), firstRank + static_cast<std::int64_t>(i / 2)});
  }
  return entries;
}

// The standing at `place` in the script's reply, for the player it was run for.
Standing ParseStanding(const redisReply* reply, size_t place, const std::string& playerId) {
  if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis script: " + ReplyText(reply));
  auto isArray = [](const redisReply* array, size_t size) {
    return array->type == REDIS_REPLY_ARRAY && array->elements >= size;
  };
  if (!isArray(reply, 2) || !isArray(reply->element[0], place + 1)) throw StoreUnavailable("redis: unexpected reply");
  const redisReply* found = reply->element[0]->element[place];
  const redisReply* leaderLists = reply->element[1];
  if (!isArray(found, 5) || found->element[3]->type != REDIS_REPLY_INTEGER || found->element[3]->integer < 1 ||
      !isArray(leaderLists, static_cast<size_t>(found->element[3]->integer)))
    throw StoreUnavailable("redis: unexpected reply");
  Standing standing;
  standing.score = Number(found->element[0]);
  standing.rank = Number(found->element[1]);
  standing.leaders = Entries(leaderLists->element[found->element[3]->integer - 1], 1);
  for (RankedEntry& entry : Entries(found->element[4], Number(found->element[2])))
    if (entry.playerId != playerId) standing.around.push_back(std::move(entry));
  return standing;
}

std::optional<Player> ParseLogin(const redisReply* reply) {
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 || reply->element[0]->type != REDIS_REPLY_STRING)
    return std::nullopt;
  return Player{ReplyText(reply->element[0]), ReplyText(reply->element[1])};
}

bool IsNoScript(const redisReply* reply) {
  return reply && reply->type == REDIS_REPLY_ERROR && ReplyText(reply).rfind("NOSCRIPT", 0) == 0;
}

// Hands `done` what `parse` makes of the reply, or the failure.
template <typename Result, typename Parse>
void Complete(const redisReply* reply, const Completion<Result>& done, Parse&& parse) {
  Result result{};
  std::exception_ptr error;
  try {
    if (!reply) throw StoreUnavailable("redis: no reply");
    result = parse(reply);
  } catch (...) {
    error = std::current_exception();
  }
  done(error, std::move(result));
}

// Connections of each Redis's pipeline: while one waits for its replies, another sends.
constexpr int kPipelineConnections = 2;

// FNV-1a: a hash every server computes alike, whatever its build.
std::uint64_t StableHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace

RedisBoardStore::RedisBoardStore(const std::vector<RedisAddress>& instances, std::vector<std::string> boards)
    : boards_(std::move(boards)) {
  if (instances.empty()) throw std::invalid_argument("no Redis to use");
  for (const RedisAddress& address : instances) {
    instances_.push_back(std::make_unique<RedisInstance>(address));
    pipelines_.push_back(std::make_unique<RedisPipeline>(
        address, kPipelineConnections,
        [this](const std::string& board, const std::vector<const std::vector<std::string>*>& standings) {
          std::vector<std::string> command = StandingCommand(board, "EVALSHA", standingScript_.digest);
          for (const std::vector<std::string>* arguments : standings)
            command.insert(command.end(), arguments->begin(), arguments->end());
          return command;
        }));
  }
  // The digest is the script's own hash, the same in every Redis.
  standingScript_.source = kStandingScript;
  for (auto& instance : instances_) standingScript_.digest = instance->Load(kStandingScript);
}

RedisBoardStore::~RedisBoardStore() = default;

size_t RedisBoardStore::IndexOfBoard(const std::string& board) const {
  const size_t count = instances_.size();
  // The variants go to the instances in turn, so that four Redis servers take one each.
  if (std::optional<int> variant = ParseVariant(board)) return static_cast<size_t>(*variant - 8) % count;
  return StableHash(board) % count;
}

size_t RedisBoardStore::IndexOfToken(const std::string& tokenHash) const {
  return StableHash(tokenHash) % instances_.size();
}

void RedisBoardStore::AddPlayer(const Player& player, const std::string& tokenHash) {
  RedisReply reply =
      instances_[IndexOfToken(tokenHash)]->Connect().Command({"HSET", "tok:" + tokenHash, "id", player.id, "name", player.name});
  if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis: " + ReplyText(reply.get()));
}

std::optional<Player> RedisBoardStore::PlayerForToken(const std::string& tokenHash) {
  return ParseLogin(instances_[IndexOfToken(tokenHash)]->Connect().Command({"HMGET", "tok:" + tokenHash, "id", "name"}).get());
}

void RedisBoardStore::Rename(const Player& renamed, const std::string& tokenHash) {
  std::map<RedisInstance*, std::vector<std::vector<std::string>>> commands;
  commands[instances_[IndexOfToken(tokenHash)].get()].push_back({"HSET", "tok:" + tokenHash, "name", renamed.name});
  for (const std::string& board : boards_)
    commands[instances_[IndexOfBoard(board)].get()].push_back(
        {"EVAL", kRenameScript, "2", BoardKey(board, "z"), BoardKey(board, "m"), renamed.id, renamed.name});
  for (auto& [instance, batch] : commands)
    for (const RedisReply& reply : instance->Connect().Pipeline(batch))
      if (reply->type == REDIS_REPLY_ERROR) throw StoreUnavailable("redis: " + ReplyText(reply.get()));
}

std::vector<std::string> RedisBoardStore::StandingArguments(const StandingQuery& query,
                                                           const std::string& score) const {
  return {query.player.id, query.player.name, score, std::to_string(query.leaders), std::to_string(query.around)};
}

Standing RedisBoardStore::RunStanding(const StandingQuery& query, const std::string& score) {
  RedisReply reply = instances_[IndexOfBoard(query.board)]->Connect().Script(
      standingScript_, {BoardKey(query.board, "z"), BoardKey(query.board, "m"), BoardKey(query.board, "seq")},
      StandingArguments(query, score));
  return ParseStanding(reply.get(), 0, query.player.id);
}

void RedisBoardStore::RunStandingLater(const StandingQuery& query, const std::string& score,
                                       Completion<Standing> done) {
  RedisPipeline& pipeline = *pipelines_[IndexOfBoard(query.board)];
  std::vector<std::string> arguments = StandingArguments(query, score);
  auto finish = [player = query.player.id, done = std::move(done)](const redisReply* reply, size_t place) {
    Complete(reply, done, [&](const redisReply* standings) { return ParseStanding(standings, place, player); });
  };
  pipeline.SendInGroup(
      query.board, arguments,
      [this, &pipeline, board = query.board, arguments, finish](const redisReply* reply, size_t place) mutable {
        // A Redis that lost its scripts (a restart) gets the source, for this standing alone.
        if (!IsNoScript(reply)) return finish(reply, place);
        std::vector<std::string> command = StandingCommand(board, "EVAL", kStandingScript);
        command.insert(command.end(), arguments.begin(), arguments.end());
        pipeline.Send(command, [finish](const redisReply* reply) { finish(reply, 0); });
      });
}

std::vector<std::string> RedisBoardStore::StandingCommand(const std::string& board, const char* call,
                                                          const std::string& script) const {
  return {call, script, "3", BoardKey(board, "z"), BoardKey(board, "m"), BoardKey(board, "seq")};
}

void RedisBoardStore::RunBlocking(std::function<void()> call) { rareCalls_.Run(std::move(call)); }

const std::string& RedisBoardStore::StandingScriptDigest() const { return standingScript_.digest; }

void RedisBoardStore::Record(const std::string& board, const Player& player, std::int64_t score) {
  RunStanding({board, player, 0, 0}, std::to_string(score));
}

Standing RedisBoardStore::Submit(const StandingQuery& query, std::int64_t score) {
  return RunStanding(query, std::to_string(score));
}

Standing RedisBoardStore::Read(const StandingQuery& query) { return RunStanding(query, ""); }

void RedisBoardStore::PlayerForTokenLater(const std::string& tokenHash, Completion<std::optional<Player>> done) {
  pipelines_[IndexOfToken(tokenHash)]->Send({"HMGET", "tok:" + tokenHash, "id", "name"},
                                            [done = std::move(done)](const redisReply* reply) {
                                              Complete(reply, done, ParseLogin);
                                            });
}

void RedisBoardStore::SubmitLater(const StandingQuery& query, std::int64_t score, Completion<Standing> done) {
  RunStandingLater(query, std::to_string(score), std::move(done));
}

void RedisBoardStore::ReadLater(const StandingQuery& query, Completion<Standing> done) {
  RunStandingLater(query, "", std::move(done));
}

std::vector<RankedEntry> RedisBoardStore::Leaders(const std::string& board, int count) {
  return RunStanding({board, Player{}, count, 0}, "").leaders;
}

}  // namespace leaderboard
