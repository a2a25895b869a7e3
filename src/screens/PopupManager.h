#pragma once
// The single owner of every modal message box. Other parts post an event (or call one of the
// public operations) and the popup of a fixed kind appears on top of those already open; closing
// the top one uncovers the one below. A lost connection, a server update and maintenance block
// every further popup until answered.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "screens/Popup.h"
#include "table/ITablePopups.h"

class BaseEvent;
class IScreensNetwork;
class IMessageManager;
class IFriendManager;
class IPurchaseManager;
class ICampaignManager;
class IAdManager;
class UIManager;
class FriendPopup;
class FeedbackPopup;
class StarPopup;
class FacebookPopup;
class SpecialOfferPopup;

class DisconnectEvent;
class UpdateUserModel;
class FacebookPrizeEvent;
class InsufficientChipEvent;
class ForceUpdateEvent;
class MatchmakingFailedEvent;
class ServerUpdateEvent;
class FeedbackResultEvent;
class BuyChipsEvent;
class FiveStarSuccessEvent;
class NotificationPrizeEvent;
class SomeoneWantBeFriendRequest;
class SomeoneWantBeFriendResponse;
class PlayWithMeEvent;
class StartAlreadyEvent;
class ShowDuelloRequest;
class ShowDuelloResponse;
class ShowFiveStarPopup;
class ShowFacebookPopup;
class YouAreTooGoodPopupEvent;
class AdInfoEvent;
class QuitAppEvent;
class UnderConstructionEvent;
class ServerInfoEvent;
class SpecialOfferEvent;
class AdRequestEvent;

class PopupManager : public Behaviour, public ITablePopups {
 public:
  using PopupType = Popup::PopupType;
  static constexpr const char* kPackageId = "com.quendel.zarvento";
  static inline const std::string STORE_URL = "market://details?id=com.quendel.zarvento";

  // Links (null: that manager is not in this build; its buttons then only close the popup).
  IScreensNetwork* nm = nullptr;
  IMessageManager* mm = nullptr;
  IFriendManager* fm = nullptr;
  IPurchaseManager* pm = nullptr;
  ICampaignManager* cm = nullptr;
  UIManager* um = nullptr;
  IAdManager* am = nullptr;

  // View templates (inactive objects of the scene) from which popups are cloned.
  FriendPopup* _friendPopup = nullptr;
  FeedbackPopup* _feedbackPopup = nullptr;
  Popup* _popup = nullptr;
  Popup* _buyChipsPopup = nullptr;
  StarPopup* fiveStarsPopup = nullptr;
  FacebookPopup* facebookPopup = nullptr;
  SpecialOfferPopup* specialOfferPopup = nullptr;
  // The popup layer, and the separate layer of FORCE_UPDATE popups.
  GameObject* context = nullptr;
  GameObject* forcePopup = nullptr;

  bool isShowingDisconnect = false;
  // All open popups, oldest first.
  std::vector<Popup*> popupList;

  // `action`: the event that carries the popup's data, or null.
  void CreatePopup(PopupType type, const BaseEvent* action = nullptr);
  void DeleteAndShowNext(Popup* p);
  void DeleteAndDeleteSpecialOfferShowNext(Popup* p);
  void DeleteRelatedPopups(PopupType type);
  void DeleteAllPopups();
  void OpenStore();
  void OpenStoreForReview();
  // The store page: "market://…", or the store stand-in's web page where that cannot open.
  void OpenStorePage();
  void ShowLeaveGameArea() override;
  void ShowFeedbackPopup();
  void ShowDailyBonus();
  void RequestChipUpdateForFiveStar();
  PopupType CurrentPopupType() const { return _currentPopupType; }

  // Bus handlers.
  void DisconnectEventFlow(const DisconnectEvent& e);
  void UpdateUserModelFlow(const UpdateUserModel& e);
  void FacebookPrizeEventFlow(const FacebookPrizeEvent& e);
  void InsufficientChipEventFlow(const InsufficientChipEvent& e);
  void ForceUpdateEventFlow(const ForceUpdateEvent& e);
  void MatchmakingFailedEventFlow(const MatchmakingFailedEvent& e);
  void ServerUpdateEventFlow(const ServerUpdateEvent& e);
  void FeedbackResultEventFlow(const FeedbackResultEvent& e);
  void BuyChipsEventFlow(const BuyChipsEvent& e);
  void FiveStarSuccessEventFlow(const FiveStarSuccessEvent& e);
  void NotificationPrizeEventFlow(const NotificationPrizeEvent& e);
  void SomeoneWantBeFriendRequestFlow(const SomeoneWantBeFriendRequest& e);
  void SomeoneWantBeFriendResponseFlow(const SomeoneWantBeFriendResponse& e);
  void PlayWithMeEventFlow(const PlayWithMeEvent& e);
  void StartAlreadyEventFlow(const StartAlreadyEvent& e);
  void ShowDuelloRequestFlow(const ShowDuelloRequest& e);
  void ShowDuelloResponseFlow(const ShowDuelloResponse& e);
  void ShowFiveStarPopupFlow(const ShowFiveStarPopup& e);
  void ShowFacebookPopupFlow(const ShowFacebookPopup& e);
  void YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent& e);
  void AdInfoEventFlow(const AdInfoEvent& e);
  void QuitAppEventFlow(const QuitAppEvent& e);
  void UnderConstructionEventFlow(const UnderConstructionEvent& e);
  void ServerInfoEventFlow(const ServerInfoEvent& e);
  void SpecialOfferEventFlow(const SpecialOfferEvent& e);
  void AdRequestEventFlow(const AdRequestEvent& e);

 protected:
  void OnEnable() override;

 private:
  // A button action: logs the current kind with `suffix` (" accept.", " reject.", " cancel."),
  // then does the work.
  std::function<void()> Action(const char* suffix, std::function<void()> work);
  void ClosePopup(Popup* p);
  void UpdateCurrentType();
  template <class T>
  T* Clone(T* viewTemplate, PopupType type);
  void OpenPlain(PopupType type, const std::string& titleText, const std::string& infoText,
                 std::function<void(Popup*)> onConfirm);
  void OpenTwoButtons(Popup* viewTemplate, PopupType type, const std::string& titleText, const std::string& infoText,
                      std::function<void(Popup*)> onConfirm, std::function<void(Popup*)> onCancel,
                      const char* cancelSuffix);
  Task RequestChipUpdateForFiveStarRoutine();

  PopupType _currentPopupType = PopupType::NONE;
};
