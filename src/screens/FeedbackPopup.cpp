/*
 * Fills the form from the account, checks it on send and writes the report to the log before
 * handing over to the caller's action. Initialize decides whether the address comes from the
 * account label or from the input field, and SendFeedback reads that choice back from the field's
 * active state.
 */
#include "screens/FeedbackPopup.h"

#include <utility>

#include "core/UserModelManager.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InputField.h"
#include "platform/scene/Text.h"

void FeedbackPopup::Initialize(std::function<void()> ok, std::function<void()> cancel) {
  const std::string accountEmail = UserModelManager::GetEmail();
  if (feedbackEmail) feedbackEmail->text = accountEmail;
  if (feedbackEmailInput) feedbackEmailInput->gameObject()->SetActive(accountEmail.empty());
  // The label is hidden only when there is an input field to take its place.
  if (feedbackEmail && feedbackEmailInput) feedbackEmail->gameObject()->SetActive(!accountEmail.empty());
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
  // "a@b" passes with the sign at index 1, "@a@b" fails at index 0, and "ab" fails because nothing
  // is found.
  return at != std::string::npos && at != 0;
}

void FeedbackPopup::SendFeedback() {
  std::string message = feedbackMessage ? feedbackMessage->text() : "";
  // Initialize activates the input only for an account without an address, so its own active flag
  // tells which of the two texts to use.
  const bool typed = feedbackEmailInput && feedbackEmailInput->gameObject()->activeSelf();
  std::string email = typed ? feedbackEmailInput->text() : feedbackEmail ? feedbackEmail->text : "";
  // A missing message field or address source yields an empty string and ends here, with nothing
  // logged and the action not run.
  if (!IsValid(email, message)) return;
  // A typed address is not on the account: it goes into the report with the message.
  if (typed) PistiLogger::Log("Email : " + email);
  // Logged before the action runs, so an action that sends the log finds the message in it.
  PistiLogger::Log("Mesaj : " + message);
  if (_okAction) _okAction();
}

void FeedbackPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  feedbackEmail = map.RemapComponent(feedbackEmail);
  feedbackEmailInput = map.RemapComponent(feedbackEmailInput);
  feedbackMessage = map.RemapComponent(feedbackMessage);
  cancelButton = map.RemapComponent(cancelButton);
  sendButton = map.RemapComponent(sendButton);
}
