#include "screens/FeedbackPopup.h"

#include <utility>

#include "core/UserModelManager.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/InputField.h"
#include "platform/scene/Text.h"

void FeedbackPopup::Initialize(std::function<void()> ok, std::function<void()> cancel) {
  if (feedbackEmail) feedbackEmail->text = UserModelManager::GetEmail();
  _okAction = std::move(ok);
  if (cancelButton) {
    cancelButton->onClick.RemoveAllListeners();
    cancelButton->onClick.AddListener(std::move(cancel));
  }
  if (sendButton) {
    sendButton->onClick.RemoveAllListeners();
    sendButton->onClick.AddListener([this] { SendFeedback(); });
  }
}

bool FeedbackPopup::IsValid(const std::string& email, const std::string& message) {
  if (message.empty() || email.empty()) return false;
  // At least one character before the first "@"; a later "@" does not rescue a leading one.
  std::size_t at = email.find('@');
  return at != std::string::npos && at != 0;
}

void FeedbackPopup::SendFeedback() {
  std::string message = feedbackMessage ? feedbackMessage->text() : "";
  std::string email = feedbackEmail ? feedbackEmail->text : "";
  if (!IsValid(email, message)) return;
  PistiLogger::Log("Mesaj : " + message);
  if (_okAction) _okAction();
}

void FeedbackPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  feedbackEmail = map.RemapComponent(feedbackEmail);
  feedbackMessage = map.RemapComponent(feedbackMessage);
  cancelButton = map.RemapComponent(cancelButton);
  sendButton = map.RemapComponent(sendButton);
}
