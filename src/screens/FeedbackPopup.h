#pragma once
// The problem-report form: the account's e-mail address, a message field, send and cancel. A
// player who has not signed in socially has no e-mail on the account: the form then asks for one
// (`feedbackEmailInput`), so that support can answer.
#include <functional>
#include <string>

#include "screens/Popup.h"

class InputField;

class FeedbackPopup : public Cloneable<FeedbackPopup, Popup> {
 public:
  Text* feedbackEmail = nullptr;
  InputField* feedbackEmailInput = nullptr;  // shown when the account has no e-mail
  InputField* feedbackMessage = nullptr;
  Button* cancelButton = nullptr;
  Button* sendButton = nullptr;

  // Shows the account's e-mail, keeps `ok` for a valid send, and makes `cancel` the cancel
  // button's only action.
  void Initialize(std::function<void()> ok, std::function<void()> cancel);
  // Ignored while the message is empty or the e-mail text is empty, has no "@" or begins with one.
  void SendFeedback();
  // The form rule, on its own.
  static bool IsValid(const std::string& email, const std::string& message);

  void RemapReferences(const CloneMap& map) override;

 private:
  std::function<void()> _okAction;
};
