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

Database::Database(const std::string& location) {
  if (PostgresEngine::IsUri(location)) _engine = std::make_unique<PostgresEngine>(location);
  else _engine = std::make_unique<SqliteEngine>(location);
  Schema::Migrate(*this);
}

Database::~Database() { _cache.clear(); }

void Database::Exec(std::string_view sql) {
  auto lock = Lock();
  _engine->Exec(sql);
}

Statement Database::Prepare(std::string_view sql) {
  auto lock = Lock();
  auto it = _cache.find(std::string(sql));
  if (it == _cache.end()) {
    auto statement = _engine->Prepare(sql);
    ++_prepared;
    it = _cache.emplace(std::string(sql), Cached{std::move(statement), false}).first;
  }
  if (it->second.busy) {
    // The same text is still stepping elsewhere (a nested read): a statement of its own.
    auto statement = _engine->Prepare(sql);
    ++_prepared;
    EngineStatement* raw = statement.get();
    return Statement(raw, nullptr, std::move(statement));
  }
  it->second.busy = true;
  return Statement(it->second.statement.get(), &it->second.busy, nullptr);
}

std::int64_t Database::Changes() const { return _engine->Changes(); }

Database::Transaction::Transaction(Database& db) : _db(db), _lock(db.Lock()) {
  _nested = _db._engine->InTransaction();
  _db.Exec(_nested ? "SAVEPOINT nested" : _db._engine->BeginSql());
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
