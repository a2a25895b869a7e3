/*
 * Passes three typed fields to the network manager as one push message; a completed send and a
 * cancel both end in Hide.
 */
#include "social/SendNotifPopup.h"

#include "net/NetworkManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InputField.h"

void SendNotifPopup::Awake() {
  if (cancelButton) cancelButton->onClick.AddListener([this] { Hide(); });
  if (okButton) okButton->onClick.AddListener([this] { SendFeedback(); });
}

void SendNotifPopup::Show() { gameObject()->SetActive(true); }

void SendNotifPopup::SendFeedback() {
  if (!userId || !title || !message) return;
  // An incomplete form stays open with its entries, because this return comes before Hide.
  if (userId->text().empty() || title->text().empty() || message->text().empty()) return;
  if (nm) nm->SendAdminNotf(userId->text(), title->text(), message->text());
  Hide();
}

void SendNotifPopup::Hide() {
  for (InputField* field : {userId, title, message})
    if (field) field->SetText("");
  gameObject()->SetActive(false);
}
