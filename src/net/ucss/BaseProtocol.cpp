/*
 * Keeps request records by id and moves them through their statuses. A derived protocol adds a
 * record, marks it sending and stores its transfer; Update then finds sending records that ran out
 * of time, marks them timeOut and passes them to the OnTimeOut hook. Records that ended but were
 * not removed by their owner are dropped later by the sweep. Setters report an unknown id as an
 * error, while RemoveTransaction ignores one.
 */
#include "net/ucss/BaseProtocol.h"

#include <vector>

#include "net/ucss/Common.h"
#include "net/ucss/UCSS.h"
#include "platform/loop/Time.h"

namespace Ucss {

Error BaseProtocol::NotFound(const std::string& id) {
  return {"Transaction [" + id + "] is not found in _transactions", 0};
}

// Refuses a duplicate id instead of overwriting, so a running request keeps its record. The time
// starts now, but CheckTimeOuts ignores the record until its status becomes sending.
Status BaseProtocol::AddTransaction(const std::string& id, const std::string& data,
                                    std::shared_ptr<UCSSRequest> request, std::int32_t timeOut) {
  if (_transactions.count(id)) return Error{"Transaction [" + id + "] already exists in _transactions", 0};
  _transactions[id] = Transaction{id, data, std::move(request), nullptr, transactionStatus::added, Common::GetSeconds(),
                                  timeOut, 0};
  return Unit{};
}

// Returns a copy: later changes to the table do not show in it, which RestartTransaction uses to
// reach the old transfer.
Result<Transaction> BaseProtocol::GetTransaction(const std::string& id) const {
  auto it = _transactions.find(id);
  if (it == _transactions.end()) return NotFound(id);
  return it->second;
}

Status BaseProtocol::SetTransactionStatus(const std::string& id, transactionStatus status) {
  auto it = _transactions.find(id);
  if (it == _transactions.end()) return NotFound(id);
  Transaction copy = it->second;
  copy.status = status;
  it->second = std::move(copy);
  return Unit{};
}

Status BaseProtocol::SetTransactionStartTime(const std::string& id, std::int32_t seconds) {
  auto it = _transactions.find(id);
  if (it == _transactions.end()) return NotFound(id);
  it->second.timeStart = seconds;
  return Unit{};
}

Status BaseProtocol::UpdateTransactionTry(const std::string& id) {
  auto it = _transactions.find(id);
  if (it == _transactions.end()) return NotFound(id);
  it->second.tries += 1;
  return Unit{};
}

Status BaseProtocol::SetTransactionWWW(const std::string& id, std::shared_ptr<HttpTransfer> www) {
  auto it = _transactions.find(id);
  if (it == _transactions.end()) return NotFound(id);
  it->second.www = std::move(www);
  return Unit{};
}

void BaseProtocol::RemoveTransaction(const std::string& id) { _transactions.erase(id); }

bool BaseProtocol::IsTransactionValid(const std::string& id) const {
  auto it = _transactions.find(id);
  if (it == _transactions.end()) return false;
  auto s = it->second.status;
  return s == transactionStatus::added || s == transactionStatus::sending || s == transactionStatus::needResend;
}

void BaseProtocol::Update() {
  CheckTimeOuts();
  Sweep();
}

void BaseProtocol::CheckTimeOuts() {
  float now = static_cast<float>(Time::realtimeSinceStartup());
  // A TimeOutCheck of zero or less turns timeouts off.
  if (!(TimeOutCheck > 0) || now - _lastTimeOutCheck <= TimeOutCheck) return;
  _lastTimeOutCheck = now;
  if (_transactions.empty()) return;
  std::int32_t seconds = Common::GetSeconds();
  std::vector<std::string> expired;
  // The comparison is strict: started at 100 with timeOut 10, a record is still good at 110 and
  // expires at 111. Ids are collected first because OnTimeOut may change the table, which would
  // upset this iteration.
  for (const auto& [id, t] : _transactions)
    if (t.timeOut != -1 && t.status == transactionStatus::sending && t.timeStart + t.timeOut < seconds)
      expired.push_back(id);
  for (const auto& id : expired) {
    auto it = _transactions.find(id);
    if (it == _transactions.end()) continue;  // an earlier callback removed it
    it->second.status = transactionStatus::timeOut;
    // The hook gets a copy, so it stays usable even if a callback erases the entry.
    Transaction copy = it->second;
    // A failure for one transaction is reported and the rest are still handled in this check.
    if (auto handled = OnTimeOut(copy); !handled) UCSS::LogError(handled.error().message);
  }
}

void BaseProtocol::Sweep() {
  float now = static_cast<float>(Time::realtimeSinceStartup());
  if (_transactions.empty() || now - _lastGarbageCheck <= static_cast<float>(UCSSconfig::garbageCheckLimit)) return;
  // Whole seconds compared as integers: as floats, today's second counts lose up to 32 s.
  std::int64_t seconds = Common::GetSeconds();
  std::vector<std::string> old;
  for (const auto& [id, t] : _transactions) {
    bool finished = t.status == transactionStatus::timeOut || t.status == transactionStatus::completed ||
                    t.status == transactionStatus::error;
    // Age counts from timeStart, not from the moment the record finished. The sum is made in 64
    // bits so it cannot overflow.
    if (finished && std::int64_t{UCSSconfig::garbageCheckLimit} + t.timeStart <= seconds) old.push_back(id);
  }
  // Erasing happens in a second loop, since erasing the current element would invalidate the
  // iterator of the first.
  for (const auto& id : old) {
    RemoveTransaction(id);
    UCSS::LogWarning("[BaseProtocol] old transaction [" + id + "] is removed");
  }
  _lastGarbageCheck = now;
}

}  // namespace Ucss
