#include "screens/FeedbackPopup.h"

void FeedbackPopup::Initialize(std::function<void()> ok, std::function<void()>) { _okAction = std::move(ok); }

bool FeedbackPopup::IsValid(const std::string& email, const std::string& message) {
  if (message.empty() || email.empty()) return false;
  std::size_t at = email.find('@');
  return at != std::string::npos && at != 0;
}

void FeedbackPopup::SendFeedback() {}
