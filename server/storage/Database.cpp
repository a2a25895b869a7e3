#include "storage/Database.h"

#include "storage/PostgresEngine.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

namespace Server {

Statement::Statement(EngineStatement* statement, bool* busy, std::unique_ptr<EngineStatement> uncached)
    : _statement(statement), _busy(busy), _uncached(std::move(uncached)) {}

Statement::~Statement() {
  if (!_statement || _uncached) return;
  _statement->Reset();
  *_busy = false;
}

Statement::Statement(Statement&& other) noexcept
    : _statement(other._statement), _busy(other._busy), _uncached(std::move(other._uncached)) {
  other._statement = nullptr;
  other._busy = nullptr;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  _statement->BindInt(index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  _statement->BindText(index, value);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  _statement->BindBlob(index, bytes);
  return *this;
}

Statement& Statement::BindNull(int index) {
  _statement->BindNull(index);
  return *this;
}

bool Statement::Step() { return _statement->Step(); }

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Int(int column) const { return _statement->Int(column); }

std::string Statement::Text(int column) const { return _statement->Text(column); }

bool Statement::IsNull(int column) const { return _statement->IsNull(column); }

namespace {
// The lane the calling thread named; past the last lane of a database means lane 0.
thread_local std::size_t tLane = static_cast<std::size_t>(-1);
}  // namespace

std::unique_ptr<DatabaseEngine> Database::Open(const std::string& location) {
  if (PostgresEngine::IsUri(location)) return std::make_unique<PostgresEngine>(location);
  return std::make_unique<SqliteEngine>(location);
}

Database::Database(const std::string& location, std::size_t lanes) {
  // SQLite lets one writer in at a time, and a connection that finds the file locked sleeps a
  // millisecond or more before it tries again: threads queueing on one connection's lock wait
  // far less. (And each connection to ":memory:" would be a database of its own.)
  if (lanes == 0 || !PostgresEngine::IsUri(location)) lanes = 1;
  _lanes.push_back(std::make_unique<Lane>());
  _lanes.front()->engine = Open(location);
  // The other lanes open once the schema is up to date.
  Schema::Migrate(*this);
  for (std::size_t i = 1; i < lanes; ++i) {
    _lanes.push_back(std::make_unique<Lane>());
    _lanes.back()->engine = Open(location);
  }
}

Database::~Database() {
  for (auto& lane : _lanes) lane->cache.clear();
}

void Database::UseLane(std::size_t lane) { tLane = lane; }

void Database::SkipFlushOnThisLane() {
  auto lock = Lock();
  if (Kind() == DatabaseEngine::Kind::Postgres) Exec("SET synchronous_commit TO OFF");
}

Database::Lane& Database::Current() { return *_lanes[tLane < _lanes.size() ? tLane : 0]; }

std::int64_t Database::PreparedCount() const {
  std::int64_t count = 0;
  for (const auto& lane : _lanes) {
    std::lock_guard lock(lane->mutex);
    count += lane->prepared;
  }
  return count;
}

void Database::Exec(std::string_view sql) {
  Lane& lane = Current();
  std::lock_guard lock(lane.mutex);
  lane.engine->Exec(sql);
}

Statement Database::Prepare(std::string_view sql) {
  Lane& lane = Current();
  std::lock_guard lock(lane.mutex);
  auto it = lane.cache.find(std::string(sql));
  if (it == lane.cache.end()) {
    auto statement = lane.engine->Prepare(sql);
    ++lane.prepared;
    it = lane.cache.emplace(std::string(sql), Cached{std::move(statement), false}).first;
  }
  if (it->second.busy) {
    // The same text is still stepping elsewhere (a nested read): a statement of its own.
    auto statement = lane.engine->Prepare(sql);
    ++lane.prepared;
    EngineStatement* raw = statement.get();
    return Statement(raw, nullptr, std::move(statement));
  }
  it->second.busy = true;
  return Statement(it->second.statement.get(), &it->second.busy, nullptr);
}

std::int64_t Database::Changes() { return Current().engine->Changes(); }

Database::Transaction::Transaction(Database& db) : _db(db), _lock(db.Lock()) {
  auto& engine = *_db.Current().engine;
  _nested = engine.InTransaction();
  _db.Exec(_nested ? "SAVEPOINT nested" : engine.BeginSql());
}

Database::Transaction::~Transaction() {
  if (_done) return;
  try {
    _db.Exec(_nested ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
  } catch (const DatabaseError&) {
    // Nothing more can be done about a failed rollback; both engines roll back on close.
  }
}

void Database::Transaction::Commit() {
  _db.Exec(_nested ? "RELEASE nested" : "COMMIT");
  _done = true;
}

}  // namespace Server
