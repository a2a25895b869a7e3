#include "storage/PostgresEngine.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "storage/Database.h"

namespace Server {

namespace {

constexpr Oid kByteaOid = 17;

std::string ErrorOf(PGconn* conn, const PGresult* result) {
  const char* message = result ? PQresultErrorMessage(result) : nullptr;
  std::string text = message && *message ? message : PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::int64_t CountOf(const PGresult* result) {
  const char* tuples = PQcmdTuples(const_cast<PGresult*>(result));
  return tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class PostgresStatement : public EngineStatement {
 public:
  PostgresStatement(PostgresEngine& engine, std::string_view sql) : _engine(engine), _name(engine.NextStatementName()) {
    const std::string text = PostgresEngine::Placeholders(sql);
    Result prepared(PQprepare(engine.Connection(), _name.c_str(), text.c_str(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
      throw DatabaseError("prepare failed: " + ErrorOf(engine.Connection(), prepared.get()));
    Result described(PQdescribePrepared(engine.Connection(), _name.c_str()));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
      throw DatabaseError("prepare failed: " + ErrorOf(engine.Connection(), described.get()));
    const int count = PQnparams(described.get());
    _values.resize(static_cast<std::size_t>(count));
    _isNull.assign(static_cast<std::size_t>(count), true);
    _binary.assign(static_cast<std::size_t>(count), 0);
  }
  ~PostgresStatement() override {
    const std::string sql = "DEALLOCATE " + _name;
    if (PQstatus(_engine.Connection()) == CONNECTION_OK) PQclear(PQexec(_engine.Connection(), sql.c_str()));
  }
  PostgresStatement(const PostgresStatement&) = delete;
  PostgresStatement& operator=(const PostgresStatement&) = delete;

  void BindInt(int index, std::int64_t value) override { Set(index, std::to_string(value), false); }
  void BindText(int index, std::string_view value) override { Set(index, std::string(value), false); }
  void BindBlob(int index, std::string_view bytes) override { Set(index, std::string(bytes), true); }
  void BindNull(int index) override {
    if (auto slot = Slot(index)) _isNull[*slot] = true;
  }
  bool Step() override {
    if (!_result) Execute();
    return ++_row < PQntuples(_result.get());
  }
  std::int64_t Int(int column) const override {
    if (IsNull(column)) return 0;
    const char* value = PQgetvalue(_result.get(), _row, column);
    if (value[0] == 't' && value[1] == '\0') return 1;
    if (value[0] == 'f' && value[1] == '\0') return 0;
    return std::strtoll(value, nullptr, 10);
  }
  std::string Text(int column) const override {
    if (IsNull(column)) return {};
    const char* value = PQgetvalue(_result.get(), _row, column);
    const auto length = static_cast<std::size_t>(PQgetlength(_result.get(), _row, column));
    if (PQftype(_result.get(), column) != kByteaOid) return std::string(value, length);
    // bytea arrives as "\x" and two hex digits per byte.
    std::string bytes;
    if (length < 2 || value[0] != '\\' || value[1] != 'x') return bytes;
    bytes.reserve((length - 2) / 2);
    for (std::size_t i = 2; i + 1 < length; i += 2)
      bytes.push_back(static_cast<char>(HexValue(value[i]) * 16 + HexValue(value[i + 1])));
    return bytes;
  }
  bool IsNull(int column) const override {
    return !_result || _row < 0 || _row >= PQntuples(_result.get()) || column >= PQnfields(_result.get()) ||
           PQgetisnull(_result.get(), _row, column);
  }
  void Reset() override {
    _result.reset();
    _row = -1;
    _isNull.assign(_isNull.size(), true);
    _binary.assign(_binary.size(), 0);
  }

 private:
  std::optional<std::size_t> Slot(int index) const {
    if (index < 1 || static_cast<std::size_t>(index) > _values.size()) return std::nullopt;
    return static_cast<std::size_t>(index - 1);
  }
  void Set(int index, std::string value, bool binary) {
    auto slot = Slot(index);
    if (!slot) return;
    _values[*slot] = std::move(value);
    _isNull[*slot] = false;
    _binary[*slot] = binary ? 1 : 0;
  }
  void Execute() {
    std::vector<const char*> values(_values.size());
    std::vector<int> lengths(_values.size());
    for (std::size_t i = 0; i < _values.size(); ++i) {
      values[i] = _isNull[i] ? nullptr : _values[i].c_str();
      lengths[i] = static_cast<int>(_values[i].size());
    }
    _result.reset(PQexecPrepared(_engine.Connection(), _name.c_str(), static_cast<int>(values.size()), values.data(),
                                 lengths.data(), _binary.data(), 0));
    const auto status = PQresultStatus(_result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      std::string message = "step failed: " + ErrorOf(_engine.Connection(), _result.get());
      _result.reset();
      throw DatabaseError(message);
    }
    _engine.SetChanges(CountOf(_result.get()));
    _row = -1;
  }

  PostgresEngine& _engine;
  std::string _name;
  std::vector<std::string> _values;
  std::vector<bool> _isNull;
  std::vector<int> _binary;
  Result _result;
  int _row = -1;
};

}  // namespace

PostgresEngine::PostgresEngine(const std::string& uri) {
  _conn = PQconnectdb(uri.c_str());
  if (PQstatus(_conn) != CONNECTION_OK) {
    // The message names the host and the reason, never the password of the URI.
    std::string message = ErrorOf(_conn, nullptr);
    PQfinish(_conn);
    _conn = nullptr;
    throw DatabaseError("cannot connect to PostgreSQL: " + message);
  }
  Exec("SET client_encoding = 'UTF8'; SET client_min_messages = warning");
}

PostgresEngine::~PostgresEngine() {
  if (_conn) PQfinish(_conn);
}

void PostgresEngine::Exec(std::string_view sql) {
  Result result(PQexec(_conn, std::string(sql).c_str()));
  const auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw DatabaseError("exec failed: " + ErrorOf(_conn, result.get()));
  _changes = CountOf(result.get());
}

std::unique_ptr<EngineStatement> PostgresEngine::Prepare(std::string_view sql) {
  return std::make_unique<PostgresStatement>(*this, sql);
}

bool PostgresEngine::InTransaction() const { return PQtransactionStatus(_conn) != PQTRANS_IDLE; }

bool PostgresEngine::IsUri(std::string_view text) {
  return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

std::string PostgresEngine::Placeholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int highest = 0;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out.push_back(c);
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out.push_back(c);
      continue;
    }
    if (c != '?') {
      out.push_back(c);
      continue;
    }
    int number = 0;
    std::size_t j = i + 1;
    while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9') number = number * 10 + (sql[j++] - '0');
    if (j == i + 1) number = highest + 1;
    highest = std::max(highest, number);
    out.append("$").append(std::to_string(number));
    i = j - 1;
  }
  return out;
}

}  // namespace Server
