#include "screens/UIManager.h"

void UIManager::ShowTableSelect() {}
void UIManager::HideTableSelect() {}
void UIManager::ShowTableFromGame() {}
void UIManager::ReturnToLobby(bool) {}
void UIManager::ShowStoreArea() {}
void UIManager::HideStoreArea() {}
void UIManager::ShowFriendPanel() {}
void UIManager::HideFriendPanel() {}
void UIManager::ShowTop25Area() {}
void UIManager::HideTop25Area() {}
void UIManager::ShowSettingsPanel(bool) {}
void UIManager::ShowInviteFriendPanel() {}
void UIManager::HideInviteFriendPanel() {}
bool UIManager::IsActiveGameArea() const { return false; }
void UIManager::ShowSpecialOfferPopupIfNecessary() {}
void UIManager::SendSpecialOffer() {}
void UIManager::ShowSpecialOfferWhenInitializeInAppSystem() {}
void UIManager::ShowFacebookIfNecessary() {}
void UIManager::ShowFiveStarIfNecessary() {}
void UIManager::PlayMainMusic() {}
void UIManager::StopMainMusic() {}
void UIManager::BackKeyPressed() {}
void UIManager::Connected(const LoginResponse&) {}
void UIManager::FoundMatch(const MatchFoundEvent&) {}
void UIManager::StartMatchmakingEvent(const ::StartMatchmakingEvent&) {}
void UIManager::StartMatchEvent(const ::StartMatchEvent&) {}
void UIManager::MatchmakingFailedEventFlow(const MatchmakingFailedEvent&) {}
void UIManager::SetUiElements(const CreateGameResponse&) {}
void UIManager::SetCardCount(const ThrownCardResponse&) {}
void UIManager::SetCardCount(const CreateNextRoundResponse&) {}
void UIManager::UpdateMyPointEvent(const UpdateMyPoint&) {}
void UIManager::UpdateOpponentPointEvent(const UpdateOpponentPoint&) {}
void UIManager::UpdatePileCountEventFlow(const UpdatePileCountEvent&) {}
void UIManager::PlayMyTimerProcess(const PlayMyTimer&) {}
void UIManager::PlayOpponentTimerProcess(const PlayOpponentTimer&) {}
void UIManager::EndGame(const EndGameEvent&) {}
void UIManager::Disconnected(const DisconnectEvent&) {}
void UIManager::UpdateCcuCountEventFlow(const UpdateCCUCountEvent&) {}
void UIManager::InAppInitializedEventFlow(const InAppInitializedEvent&) {}
void UIManager::UpdateUserModelFlow(const UpdateUserModel&) {}
void UIManager::UserModelChangedEvent(const ::UserModelChangedEvent&) {}
void UIManager::ShowDuelloResponseFlow(const ShowDuelloResponse&) {}
void UIManager::OpenBuyChipsScreenFlow(const OpenBuyChipsScreen&) {}
