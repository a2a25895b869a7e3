#pragma once
// A protocol's table of transactions and its per-frame check: timeouts every TimeOutCheck
// seconds of real time, and a sweep of finished transactions older than garbageCheckLimit.
// Bookkeeping failures (a duplicate id, an id not in the table) come back as errors with the
// layer's messages and end the routine that met them.
#include <map>
#include <string>

#include "net/ucss/Transaction.h"
#include "net/ucss/UCSSconfig.h"
#include "platform/loop/Result.h"
#include "platform/scene/Behaviour.h"

namespace Ucss {

class BaseProtocol : public Behaviour {
 public:
  std::int32_t TimeOut = UCSSconfig::requestDefaultTimeOut;
  float TimeOutCheck = UCSSconfig::requestDefaultTimeOutCheck;

  Status AddTransaction(const std::string& id, const std::string& data, std::shared_ptr<UCSSRequest> request,
                        std::int32_t timeOut);
  Result<Transaction> GetTransaction(const std::string& id) const;
  Status SetTransactionStatus(const std::string& id, transactionStatus status);
  Status SetTransactionStartTime(const std::string& id, std::int32_t seconds);
  Status UpdateTransactionTry(const std::string& id);
  Status SetTransactionWWW(const std::string& id, std::shared_ptr<HttpTransfer> www);
  void RemoveTransaction(const std::string& id);
  bool IsTransactionValid(const std::string& id) const;
  const std::map<std::string, Transaction>& Transactions() const { return _transactions; }

  // The per-frame check; runs every frame while the protocol's object is in the scene.
  void Update() override;

 protected:
  virtual Status OnTimeOut(const Transaction&) { return Unit{}; }
  static Error NotFound(const std::string& id);

  float _lastTimeOutCheck = 0;
  float _lastGarbageCheck = 0;
  EventHandlerServiceError _onErrorCallback;
  std::map<std::string, Transaction> _transactions;

 private:
  void CheckTimeOuts();
  void Sweep();
};

}  // namespace Ucss
