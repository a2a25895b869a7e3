#pragma once
// One request's record in a protocol's table; copied in and out.
#include <cstdint>
#include <memory>
#include <string>

#include "net/ucss/UCSSRequest.h"
#include "net/ucss/transactionStatus.h"

class HttpTransfer;

namespace Ucss {

struct Transaction {
  std::string id;
  std::string data;  // the request's address
  std::shared_ptr<UCSSRequest> request;
  std::shared_ptr<HttpTransfer> www;  // the current attempt's download; empty between attempts
  transactionStatus status = transactionStatus::added;
  std::int32_t timeStart = 0;  // Common::GetSeconds at the start of the current attempt
  std::int32_t timeOut = 0;    // seconds; -1 never
  std::int32_t tries = 0;      // restarts so far
};

}  // namespace Ucss
