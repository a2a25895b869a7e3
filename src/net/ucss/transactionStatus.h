#pragma once

namespace Ucss {

// A transaction is in flight (valid) while added, sending or needResend.
enum class transactionStatus { added = 0, sending = 1, timeOut = 2, needResend = 3, completed = 4, error = 5 };

}  // namespace Ucss
