/*
 * Keeps the menu's profile area in step with the user model. Two bus events refresh the texts from
 * UserModelManager rather than from the event itself, and a tap raises the loading cover and
 * requests the own profile.
 */
#include "social/ProfileAreaManager.h"

#include "core/UserModelManager.h"
#include "core/events/LoadingEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/UserModelChangedEvent.h"
#include "core/utils/ChipUtils.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/Text.h"

void ProfileAreaManager::Awake() {
  if (bg)
    bg->onClick.AddListener([this] {
      // Checked before the cover goes up, so it is not raised when no request can follow.
      if (!requestProfile || UserModelManager::UserId().empty()) return;
      EventBus::Instance().Post(LoadingEvent(true, "YÜKLENİYOR"));
      requestProfile(UserModelManager::UserId());
    });
}

void ProfileAreaManager::OnEnable() {
  EventBus::Instance().Subscribe(this, &ProfileAreaManager::OnUpdateUserModel);
  EventBus::Instance().Subscribe(this, &ProfileAreaManager::OnUserModelChanged);
}

void ProfileAreaManager::OnUpdateUserModel(const UpdateUserModel&) {
  if (chip) chip->text = Utils::ChipUtils::FormatChip(UserModelManager::Chips());
  if (profile) DownloadImageManager::GetImage(UserModelManager::PpUrl(), profile);
  SetButtonText();
}

// Unlike OnUpdateUserModel, this leaves the picture alone and starts no image load.
void ProfileAreaManager::OnUserModelChanged(const UserModelChangedEvent&) {
  if (chip) chip->text = Utils::ChipUtils::FormatChip(UserModelManager::Chips());
  SetButtonText();
}

std::string ProfileAreaManager::FacebookButtonText() {
  const UserModel* user = UserModelManager::GetUserModel();
  // With no user model yet, the prize text is shown.
  return user && user->IsGetFBPrizeBefore() ? "Facebook\nGirişi" : "1.000 Çip\nKazan";
}

void ProfileAreaManager::SetButtonText() {
  if (facebookPrizeText) facebookPrizeText->text = FacebookButtonText();
}
