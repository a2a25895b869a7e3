/*
 * Builds the JSON bodies of the account requests, leaving out the key of an unset optional instead
 * of writing null.
 */
#include "AccountMessages.h"

namespace Wire {

using nlohmann::json;

json AccountUpdateRequest::Write() const {
  json body = json::object();
  if (displayName) body[kDisplayName] = *displayName;
  if (avatarUrl) body[kAvatarUrl] = *avatarUrl;
  return body;
}

json LinkSocialRequest::Write() const {
  json body{{kToken, token}};
  if (import) body[kImport] = *import;
  return body;
}

}  // namespace Wire
