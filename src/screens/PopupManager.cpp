#include "screens/PopupManager.h"

void PopupManager::CreatePopup(PopupType type, const BaseEvent*) { _currentPopupType = type; }
void PopupManager::DeleteAndShowNext(Popup*) {}
void PopupManager::DeleteAndDeleteSpecialOfferShowNext(Popup*) {}
void PopupManager::DeleteRelatedPopups(PopupType) {}
void PopupManager::DeleteAllPopups() {}
void PopupManager::OpenStore() {}
void PopupManager::OpenStoreForReview() {}
void PopupManager::ShowLeaveGameArea() {}
void PopupManager::ShowFeedbackPopup() {}
void PopupManager::ShowDailyBonus() {}
void PopupManager::RequestChipUpdateForFiveStar() {}
void PopupManager::DisconnectEventFlow(const DisconnectEvent&) {}
void PopupManager::UpdateUserModelFlow(const UpdateUserModel&) {}
void PopupManager::FacebookPrizeEventFlow(const FacebookPrizeEvent&) {}
void PopupManager::InsufficientChipEventFlow(const InsufficientChipEvent&) {}
void PopupManager::ForceUpdateEventFlow(const ForceUpdateEvent&) {}
void PopupManager::MatchmakingFailedEventFlow(const MatchmakingFailedEvent&) {}
void PopupManager::ServerUpdateEventFlow(const ServerUpdateEvent&) {}
void PopupManager::FeedbackResultEventFlow(const FeedbackResultEvent&) {}
void PopupManager::BuyChipsEventFlow(const BuyChipsEvent&) {}
void PopupManager::FiveStarSuccessEventFlow(const FiveStarSuccessEvent&) {}
void PopupManager::NotificationPrizeEventFlow(const NotificationPrizeEvent&) {}
void PopupManager::SomeoneWantBeFriendRequestFlow(const SomeoneWantBeFriendRequest&) {}
void PopupManager::SomeoneWantBeFriendResponseFlow(const SomeoneWantBeFriendResponse&) {}
void PopupManager::PlayWithMeEventFlow(const PlayWithMeEvent&) {}
void PopupManager::StartAlreadyEventFlow(const StartAlreadyEvent&) {}
void PopupManager::ShowDuelloRequestFlow(const ShowDuelloRequest&) {}
void PopupManager::ShowDuelloResponseFlow(const ShowDuelloResponse&) {}
void PopupManager::ShowFiveStarPopupFlow(const ShowFiveStarPopup&) {}
void PopupManager::ShowFacebookPopupFlow(const ShowFacebookPopup&) {}
void PopupManager::YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent&) {}
void PopupManager::AdInfoEventFlow(const AdInfoEvent&) {}
void PopupManager::QuitAppEventFlow(const QuitAppEvent&) {}
void PopupManager::UnderConstructionEventFlow(const UnderConstructionEvent&) {}
void PopupManager::ServerInfoEventFlow(const ServerInfoEvent&) {}
void PopupManager::SpecialOfferEventFlow(const SpecialOfferEvent&) {}
void PopupManager::AdRequestEventFlow(const AdRequestEvent&) {}
