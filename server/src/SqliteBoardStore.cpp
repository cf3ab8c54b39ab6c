/*
 * Keeps players and their best scores in SQLite and works out ranks by query at read time, so no
 * rank is stored. Scores gather in pending_, where one of the waiting threads commits for all of
 * them through writer_. Reads borrow a connection through ReaderLease, which puts it back in
 * idleReaders_ on leaving scope. A submission first commits through Record and then reads the
 * standing on a reader connection. The methods ending in Later queue the same blocking calls on
 * calls_.
 */
#include "server/src/SqliteBoardStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <thread>

namespace leaderboard {

namespace {

// Runs each time a writer connection opens, so every statement must be harmless when repeated. The
// sequence table holds a single row: the last statement adds it only while the table is empty.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player TEXT NOT NULL,
  score INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(board, player));
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(board, score DESC, seq);
CREATE TABLE IF NOT EXISTS sequence(next INTEGER NOT NULL);
INSERT INTO sequence(next) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sequence);
)sql";

// An entry ranks above another when its score is higher, or equal and reached earlier (lower seq).
const char* const kOwnEntry = "SELECT score, seq FROM scores WHERE board = ?1 AND player = ?2";
// Two plain ranges of the rank index, rather than one range filtered row by row: counting is
// what a read spends its time on, and this nearly halves it.
const char* const kCountAbove =
    "SELECT (SELECT COUNT(*) FROM scores WHERE board = ?1 AND score > ?2) + "
    "(SELECT COUNT(*) FROM scores WHERE board = ?1 AND score = ?2 AND seq < ?3)";
const char* const kLeaders =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.board = ?1 ORDER BY s.score DESC, s.seq ASC LIMIT ?2";
// Sorted in reverse of the board order, so that the limit keeps the entries nearest to the player
// and not the top of the board. StandingOn turns the list round again.
const char* const kJustAbove =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.board = ?1 AND (s.score > ?2 OR (s.score = ?2 AND s.seq < ?3)) "
    "ORDER BY s.score ASC, s.seq DESC LIMIT ?4";
const char* const kJustBelow =
    "SELECT s.player, p.name, s.score FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.board = ?1 AND (s.score < ?2 OR (s.score = ?2 AND s.seq > ?3)) "
    "ORDER BY s.score DESC, s.seq ASC LIMIT ?4";
const char* const kAddPlayer = "INSERT INTO players(id, token_hash, name) VALUES(?1, ?2, ?3)";
const char* const kPlayerForToken = "SELECT id, name FROM players WHERE token_hash = ?1";
const char* const kRename = "UPDATE players SET name = ?2 WHERE id = ?1";
// Returns the number from before the increment: a stored 7 becomes 8 and the caller gets 7.
const char* const kNextSeq = "UPDATE sequence SET next = next + 1 RETURNING next - 1";
// A score that is lower or equal leaves the row alone, seq included. With 500 at seq 3 stored, a
// second 500 at seq 9 changes nothing, so the player keeps the earlier place among equals.
const char* const kPutBest =
    "INSERT INTO scores(board, player, score, seq) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, seq = excluded.seq "
    "WHERE excluded.score > scores.score";
// Takes the write lock at the start, so a wait for another writer happens here and not in the
// middle of the batch.
const char* const kBegin = "BEGIN IMMEDIATE";
const char* const kCommit = "COMMIT";
const char* const kRollback = "ROLLBACK";

// The message is that of the connection's latest failed call, so call this before using the
// connection again. A null db stands for a handle that could not be allocated.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw StoreUnavailable(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// One connection and its prepared statements, reused for the connection's life.
class SqliteConnection {
 public:
  // A Reader opens the file read-only and runs no schema, so a writer must have created the file
  // and tables first. The two writers differ in the synchronous setting alone.
  enum class Role { Reader, SyncedWriter, BulkWriter };

  SqliteConnection(const std::string& path, Role role) {
    bool writer = role != Role::Reader;
    int flags = writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    // NOMUTEX turns off SQLite's own locking of the connection, so one thread at a time may use
    // it. The store ensures this with writerMutex_ for the writer and a lease for each reader.
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      // A failed open usually still yields a handle, which holds the error text and must be
      // closed. The text is copied first because closing frees it.
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreUnavailable("cannot open " + path + ": " + message);
    }
    // Waits up to 5000 milliseconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    if (writer) {
      // WAL lets readers run beside the writer; FULL syncs the log on every commit, so an
      // acknowledged score survives a crash of the process and of the machine.
      Exec("PRAGMA journal_mode=WAL");
      Exec(role == Role::SyncedWriter ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
      Exec(kSchema);
    }
  }
  ~SqliteConnection() {
    // Statements go before the connection, since sqlite3_close refuses to close while any are
    // left.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      // SQLite allocates the error text, so it is copied and freed before the throw.
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreUnavailable(message);
    }
  }

  // A prepared statement, reset and with its bindings cleared, ready to bind.
  sqlite3_stmt* Prepare(const char* sql) {
    // The key is the address of the SQL, not its text. Pass the constants above: a reused buffer
    // holding different SQL would find the old statement.
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
      sqlite3_reset(found->second);
      sqlite3_clear_bindings(found->second);
      return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      Fail(db_, "prepare");
    statements_.emplace(sql, statement);
    return statement;
  }

  // Runs a statement to its end, or to its first row; returns true when a row is ready.
  bool Step(sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // A broken constraint, such as a token hash that is already stored, is the caller's input and
    // not a failing store, hence the different exception type.
    if (result == SQLITE_CONSTRAINT) throw std::invalid_argument(sqlite3_errmsg(db_));
    Fail(db_, "step");
  }

  // An unfinished statement keeps its read snapshot open; every use of the connection ends
  // with this, so that the next one sees the latest commits.
  void ResetAll() {
    for (auto& [sql, statement] : statements_) sqlite3_reset(statement);
  }

  // For calls whose failure must not throw, such as a rollback during error handling.
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the statement
  // runs.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  // The text is fetched before its length, as sqlite3_column_bytes then counts the bytes of that
  // same text. A NULL column becomes an empty string.
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column)) : "";
}

// Expects the columns player, name and score in that order. The rank is left at 0 for the caller,
// who knows where the list begins.
std::vector<RankedEntry> Entries(SqliteConnection& connection, sqlite3_stmt* statement) {
  std::vector<RankedEntry> entries;
  while (connection.Step(statement)) {
    entries.push_back({ColumnText(statement, 0), ColumnText(statement, 1), sqlite3_column_int64(statement, 2), 0});
  }
  return entries;
}

std::vector<RankedEntry> LeadersOn(SqliteConnection& connection, const std::string& board, int count) {
  sqlite3_stmt* statement = connection.Prepare(kLeaders);
  BindText(statement, 1, board);
  sqlite3_bind_int(statement, 2, count);
  std::vector<RankedEntry> leaders = Entries(connection, statement);
  for (size_t i = 0; i < leaders.size(); ++i) leaders[i].rank = static_cast<std::int64_t>(i) + 1;
  return leaders;
}

Standing StandingOn(SqliteConnection& connection, const StandingQuery& query) {
  Standing standing;
  standing.leaders = LeadersOn(connection, query.board, query.leaders);

  sqlite3_stmt* own = connection.Prepare(kOwnEntry);
  BindText(own, 1, query.board);
  BindText(own, 2, query.player.id);
  // A player with no score on this board gets the leaders alone; score, rank and neighbours stay
  // as Standing sets them by default.
  if (!connection.Step(own)) return standing;
  standing.score = sqlite3_column_int64(own, 0);
  std::int64_t seq = sqlite3_column_int64(own, 1);

  sqlite3_stmt* count = connection.Prepare(kCountAbove);
  BindText(count, 1, query.board);
  sqlite3_bind_int64(count, 2, standing.score);
  sqlite3_bind_int64(count, 3, seq);
  // A count yields one row even when nothing matches, so the result needs no check.
  connection.Step(count);
  // With no entry above, the count is 0 and the rank 1.
  standing.rank = sqlite3_column_int64(count, 0) + 1;

  auto neighbours = [&](const char* sql) {
    sqlite3_stmt* statement = connection.Prepare(sql);
    BindText(statement, 1, query.board);
    sqlite3_bind_int64(statement, 2, standing.score);
    sqlite3_bind_int64(statement, 3, seq);
    sqlite3_bind_int(statement, 4, query.around);
    return Entries(connection, statement);
  };
  std::vector<RankedEntry> above = neighbours(kJustAbove);
  std::vector<RankedEntry> below = neighbours(kJustBelow);
  // The query gave the nearest entry first; the reply wants the highest first. For a player at
  // rank 10 with three entries above, ranks start at 10 - 3 = 7 and run 7, 8, 9, and those below
  // start at 11. Near the top fewer rows come back, and using the actual size keeps the numbers
  // right.
  std::reverse(above.begin(), above.end());
  std::int64_t rank = standing.rank - static_cast<std::int64_t>(above.size());
  for (RankedEntry& entry : above) entry.rank = rank++;
  rank = standing.rank + 1;
  for (RankedEntry& entry : below) entry.rank = rank++;
  standing.around = std::move(above);
  standing.around.insert(standing.around.end(), below.begin(), below.end());
  return standing;
}

}  // namespace

// Lends a reader connection to one call and returns it on every way out, exceptions included. It
// must not outlive the store it refers to.
class SqliteBoardStore::ReaderLease {
 public:
  ReaderLease(SqliteBoardStore& store, std::unique_ptr<SqliteConnection> connection)
      : store_(store), connection_(std::move(connection)) {}
  ReaderLease(ReaderLease&&) = default;
  ~ReaderLease() {
    // A lease that was moved from holds no connection and has nothing to give back.
    if (!connection_) return;
    // Done before the connection is shared again, so that no other thread can take it while its
    // statements are still open.
    connection_->ResetAll();
    std::lock_guard<std::mutex> lock(store_.readersMutex_);
    store_.idleReaders_.push_back(std::move(connection_));
  }
  SqliteConnection& operator*() { return *connection_; }

 private:
  SqliteBoardStore& store_;
  std::unique_ptr<SqliteConnection> connection_;
};

// The writer opens first and creates the file and tables that the read-only connections rely on.
// hardware_concurrency may return 0 when the count is unknown, and the pool still gets two
// threads.
SqliteBoardStore::SqliteBoardStore(const std::string& path, Durability durability)
    : path_(path),
      writer_(std::make_unique<SqliteConnection>(path, durability == Durability::Synced
                                                           ? SqliteConnection::Role::SyncedWriter
                                                           : SqliteConnection::Role::BulkWriter)),
      calls_(std::max(2u, std::thread::hardware_concurrency())) {}

// Defined here because destroying the unique_ptr members needs the full SqliteConnection, which
// the header only declares.
SqliteBoardStore::~SqliteBoardStore() = default;

// Opens a new connection when none is idle, after releasing the mutex so that a slow open holds up
// nobody. Connections are kept for reuse, so the pool grows to the largest number of reads that
// ran at once.
SqliteBoardStore::ReaderLease SqliteBoardStore::LeaseReader() {
  {
    std::lock_guard<std::mutex> lock(readersMutex_);
    if (!idleReaders_.empty()) {
      auto connection = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return ReaderLease(*this, std::move(connection));
    }
  }
  return ReaderLease(*this, std::make_unique<SqliteConnection>(path_, SqliteConnection::Role::Reader));
}

// With no transaction open, the insert commits by itself when stepped. An id or token hash already
// in use throws std::invalid_argument.
void SqliteBoardStore::AddPlayer(const Player& player, const std::string& tokenHash) {
  std::lock_guard<std::mutex> lock(writerMutex_);
  sqlite3_stmt* statement = writer_->Prepare(kAddPlayer);
  BindText(statement, 1, player.id);
  BindText(statement, 2, tokenHash);
  BindText(statement, 3, player.name);
  writer_->Step(statement);
  writer_->ResetAll();
}

std::optional<Player> SqliteBoardStore::PlayerForToken(const std::string& tokenHash) {
  ReaderLease reader = LeaseReader();
  sqlite3_stmt* statement = (*reader).Prepare(kPlayerForToken);
  BindText(statement, 1, tokenHash);
  if (!(*reader).Step(statement)) return std::nullopt;
  // Both texts are copied into the result before the lease ends and resets the statement.
  return Player{ColumnText(statement, 0), ColumnText(statement, 1)};
}

// The lists join players for the name, so a rename shows on all boards without touching a score.
// An unknown id updates no row and raises no error.
void SqliteBoardStore::Rename(const Player& renamed, const std::string&) {
  std::lock_guard<std::mutex> lock(writerMutex_);
  sqlite3_stmt* statement = writer_->Prepare(kRename);
  BindText(statement, 1, renamed.id);
  BindText(statement, 2, renamed.name);
  writer_->Step(statement);
  writer_->ResetAll();
}

// Suppose A is committing when B and C arrive: both queue and wait. When A finishes, whichever of
// them gets the lock first commits both bests, and the other wakes to find its own done.
void SqliteBoardStore::Record(const std::string& board, const Player& player, std::int64_t score) {
  // Lives on this stack and refers to the caller's strings. The queue may point at it because the
  // method does not return before done is set.
  PendingBest mine{board, player.id, score, false, nullptr};
  std::unique_lock<std::mutex> lock(pendingMutex_);
  pending_.push_back(&mine);
  while (!mine.done) {
    if (committing_) {
      // Waiting releases the lock. The loop then checks again, since a wake-up may belong to
      // another batch.
      committed_.wait(lock);
      continue;
    }
    // No commit is running: this caller writes everything that is waiting, its own best included.
    committing_ = true;
    std::vector<PendingBest*> batch;
    batch.swap(pending_);
    // Unlocked during the commit so that new scores can queue for the next batch; committing_
    // keeps a second commit from starting meanwhile.
    lock.unlock();
    CommitBests(batch);
    lock.lock();
    // Set under the lock. Once it is released, the owners may return and their entries are gone,
    // so the batch must not be touched after that.
    for (PendingBest* best : batch) best->done = true;
    committing_ = false;
    committed_.notify_all();
  }
  if (mine.error) std::rethrow_exception(mine.error);
}

// Hands a failed write to the batch through error and does not throw it: an exception here would
// leave committing_ set in Record, and later callers would wait forever.
void SqliteBoardStore::CommitBests(const std::vector<PendingBest*>& batch) {
  std::lock_guard<std::mutex> lock(writerMutex_);
  try {
    writer_->Step(writer_->Prepare(kBegin));
    try {
      for (PendingBest* best : batch) {
        // A number is drawn even for a score that turns out to be no best. The gaps do no harm,
        // because seq is only compared, and batch order settles ties within a batch.
        sqlite3_stmt* next = writer_->Prepare(kNextSeq);
        writer_->Step(next);
        std::int64_t seq = sqlite3_column_int64(next, 0);
        writer_->Step(next);  // finish the statement so that the commit can go ahead

        sqlite3_stmt* put = writer_->Prepare(kPutBest);
        BindText(put, 1, best->board);
        BindText(put, 2, best->playerId);
        sqlite3_bind_int64(put, 3, best->score);
        sqlite3_bind_int64(put, 4, seq);
        writer_->Step(put);
      }
      writer_->Step(writer_->Prepare(kCommit));
      writer_->ResetAll();
    } catch (...) {
      writer_->ResetAll();
      // The statements are reset first so that none is in progress during the rollback. Its result
      // is ignored because SQLite may have rolled back already, and the first error is the one to
      // report. A failed BEGIN skips this block, having nothing to undo.
      sqlite3_exec(writer_->db(), kRollback, nullptr, nullptr, nullptr);
      throw;
    }
  } catch (...) {
    // Nothing of the batch was written: every caller in it hears of the failure.
    for (PendingBest* best : batch) best->error = std::current_exception();
  }
}

Standing SqliteBoardStore::Submit(const StandingQuery& query, std::int64_t score) {
  // Returns after the commit, so the snapshot taken next contains this score or a better earlier
  // one. Other players' scores may land in between and count as well.
  Record(query.board, query.player, score);
  return Read(query);
}

Standing SqliteBoardStore::Read(const StandingQuery& query) {
  ReaderLease reader = LeaseReader();
  (*reader).Exec("BEGIN");  // one snapshot for the rank and the lists
  try {
    Standing standing = StandingOn(*reader, query);
    (*reader).ResetAll();
    (*reader).Exec("COMMIT");
    return standing;
  } catch (...) {
    (*reader).ResetAll();
    // Without this the connection would return to the pool inside a transaction, and its next
    // BEGIN would fail.
    sqlite3_exec((*reader).db(), kRollback, nullptr, nullptr, nullptr);
    throw;
  }
}

// A single statement sees one snapshot by itself, so this needs no transaction.
std::vector<RankedEntry> SqliteBoardStore::Leaders(const std::string& board, int count) {
  ReaderLease reader = LeaseReader();
  return LeadersOn(*reader, board, count);
}

void SqliteBoardStore::PlayerForTokenLater(const std::string& tokenHash, Completion<std::optional<Player>> done) {
  // The hash is copied into the queued call, as the caller's string may be gone by the time a
  // thread runs it.
  calls_.Run([this, tokenHash, done = std::move(done)] { Now(done, [&] { return PlayerForToken(tokenHash); }); });
}

void SqliteBoardStore::SubmitLater(const StandingQuery& query, std::int64_t score, Completion<Standing> done) {
  calls_.Run([this, query, score, done = std::move(done)] { Now(done, [&] { return Submit(query, score); }); });
}

void SqliteBoardStore::ReadLater(const StandingQuery& query, Completion<Standing> done) {
  calls_.Run([this, query, done = std::move(done)] { Now(done, [&] { return Read(query); }); });
}

// Shares its threads with the three calls above, so a long call here leaves fewer for them.
void SqliteBoardStore::RunBlocking(std::function<void()> call) { calls_.Run(std::move(call)); }

}  // namespace leaderboard
