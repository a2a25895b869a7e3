/*
 * Turns bus events and direct calls into modal popups and runs what their buttons do. A handler
 * passes CreatePopup a kind and, where the popup needs data, the event; the matching row clones a
 * view template, fills it and binds the button actions. Clone adds the view to popupList and sets
 * _currentPopupType, and the closing methods remove views and reset that kind, so the two have to
 * change together. While a blocking kind is current, new requests are dropped, not queued. Events
 * posted from the socket's thread are moved to the main loop first, because this state has no
 * lock.
 */
#include "screens/PopupManager.h"

#include <algorithm>
#include <utility>

#include "core/UserModelManager.h"
#include "core/events/AdInfoEvent.h"
#include "core/events/AdRequestEvent.h"
#include "core/events/BuyChipsEvent.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/FacebookPrizeEvent.h"
#include "core/events/FeedbackResultEvent.h"
#include "core/events/FiveStarSuccessEvent.h"
#include "core/events/ForceUpdateEvent.h"
#include "core/events/InsufficientChipEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/NotificationPrizeEvent.h"
#include "core/events/OpenBuyChipsScreen.h"
#include "core/events/PlayWithMeEvent.h"
#include "core/events/QuitAppEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/ServerUpdateEvent.h"
#include "core/events/ShowDuelloRequest.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/events/ShowFacebookPopup.h"
#include "core/events/ShowFiveStarPopup.h"
#include "core/events/SomeoneWantBeFriendRequest.h"
#include "core/events/SomeoneWantBeFriendResponse.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/StartAlreadyEvent.h"
#include "core/events/StartFacebookLoginEvent.h"
#include "core/events/UnderConstructionEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/YouAreTooGoodPopupEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "economy/IAdManager.h"
#include "economy/ICampaignManager.h"
#include "economy/IPurchaseManager.h"
#include "platform/settings/BuildSettings.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PlatformServices.h"
#include "screens/FacebookPopup.h"
#include "screens/FeedbackPopup.h"
#include "screens/FriendPopup.h"
#include "screens/IScreensNetwork.h"
#include "screens/LoadingWidgetManager.h"
#include "screens/SpecialOfferPopup.h"
#include "screens/StarPopup.h"
#include "screens/UIManager.h"
#include "social/IFriendManager.h"
#include "social/IMessageManager.h"

using PopupType = Popup::PopupType;

namespace {

// Action keeps these as raw pointers inside button callbacks, so a suffix must outlive the popup,
// as string literals do. The leading space separates it from the kind, giving for example "LEAVE
// reject." in the log.
const char* const kAccept = " accept.";
const char* const kReject = " reject.";
const char* const kCancel = " cancel.";

// The kinds that make CreatePopup refuse anything further while they are current. Their confirm
// buttons all end in DeleteAllPopups, which resets the kind to NONE and so lifts the block.
bool Blocks(PopupType type) {
  return type == PopupType::DISCONNECT || type == PopupType::SERVER_UPDATE || type == PopupType::CONSTRUCTION;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

void PostLoading(bool isActive) { EventBus::Instance().Post(LoadingEvent(isActive, LoadingWidgetManager::DEFAULT_TEXT)); }

void QuitApplication() { MainLoop::Instance().Quit(0); }

}  // namespace

// Connects the bus to the handlers below; a new handler also needs its line here, or posting its
// event will not reach it.
void PopupManager::OnEnable() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &PopupManager::DisconnectEventFlow);
  bus.Subscribe(this, &PopupManager::UpdateUserModelFlow);
  bus.Subscribe(this, &PopupManager::FacebookPrizeEventFlow);
  bus.Subscribe(this, &PopupManager::InsufficientChipEventFlow);
  bus.Subscribe(this, &PopupManager::ForceUpdateEventFlow);
  bus.Subscribe(this, &PopupManager::MatchmakingFailedEventFlow);
  bus.Subscribe(this, &PopupManager::ServerUpdateEventFlow);
  bus.Subscribe(this, &PopupManager::FeedbackResultEventFlow);
  bus.Subscribe(this, &PopupManager::BuyChipsEventFlow);
  bus.Subscribe(this, &PopupManager::FiveStarSuccessEventFlow);
  bus.Subscribe(this, &PopupManager::NotificationPrizeEventFlow);
  bus.Subscribe(this, &PopupManager::SomeoneWantBeFriendRequestFlow);
  bus.Subscribe(this, &PopupManager::SomeoneWantBeFriendResponseFlow);
  bus.Subscribe(this, &PopupManager::PlayWithMeEventFlow);
  bus.Subscribe(this, &PopupManager::StartAlreadyEventFlow);
  bus.Subscribe(this, &PopupManager::ShowDuelloRequestFlow);
  bus.Subscribe(this, &PopupManager::ShowDuelloResponseFlow);
  bus.Subscribe(this, &PopupManager::ShowFiveStarPopupFlow);
  bus.Subscribe(this, &PopupManager::ShowFacebookPopupFlow);
  bus.Subscribe(this, &PopupManager::YouAreTooGoodPopupEventFlow);
  bus.Subscribe(this, &PopupManager::AdInfoEventFlow);
  bus.Subscribe(this, &PopupManager::QuitAppEventFlow);
  bus.Subscribe(this, &PopupManager::UnderConstructionEventFlow);
  bus.Subscribe(this, &PopupManager::ServerInfoEventFlow);
  bus.Subscribe(this, &PopupManager::SpecialOfferEventFlow);
  bus.Subscribe(this, &PopupManager::AdRequestEventFlow);
}

// --- building ---------------------------------------------------------------------------------

std::function<void()> PopupManager::Action(const char* suffix, std::function<void()> work) {
  // The kind is read when the button is tapped, not when the action is built, and it is logged
  // before the work runs, because the work usually closes the popup and changes _currentPopupType.
  // The work must not be an empty function: calling one throws.
  return [this, suffix, work = std::move(work)] {
    PistiLogger::Log(std::string(Popup::TypeName(_currentPopupType)) + suffix);
    work();
  };
}

// Makes a live popup from a template and registers it as the current one. It returns null, with
// popupList and _currentPopupType unchanged, when the template is missing or the copy lacks the
// wanted component, so callers must test the result before calling Initialize on it.
template <class T>
T* PopupManager::Clone(T* viewTemplate, PopupType type) {
  if (!viewTemplate || !viewTemplate->gameObject()) return nullptr;
  GameObject* parent = type == PopupType::FORCE_UPDATE ? forcePopup : context;
  GameObject* copy = Instantiate(*viewTemplate->gameObject(), parent);
  // Templates are kept inactive in the scene, so the copy has to be switched on by hand.
  copy->SetActive(true);
  T* view = copy->GetComponent<T>();
  if (!view) {
    // Without this the copy would stay on screen with no entry in popupList, and no closing method
    // could reach it.
    Destroy(copy);
    return nullptr;
  }
  _currentPopupType = type;
  // The kind is set here for all views, because some Initialize calls, such as those of the star,
  // feedback and Facebook popups, are not given one, and the closing methods search popupList by
  // GetType.
  view->SetType(type);
  popupList.push_back(view);
  return view;
}

// Opens a one-button popup from the common template. The callback receives the clone it belongs
// to, which does not exist yet when the caller writes the callback; if cloning fails, nothing
// opens and the callback is dropped.
void PopupManager::OpenPlain(PopupType type, const std::string& titleText, const std::string& infoText,
                             std::function<void(Popup*)> onConfirm) {
  Popup* p = Clone(_popup, type);
  if (!p) return;
  p->Initialize(titleText, infoText, type, Action(kAccept, [p, onConfirm = std::move(onConfirm)] { onConfirm(p); }));
}

// Two-button counterpart of OpenPlain. The template is a parameter so that INSUFFICIENT can use
// its own look, and cancelSuffix affects nothing but the log wording.
void PopupManager::OpenTwoButtons(Popup* viewTemplate, PopupType type, const std::string& titleText,
                                  const std::string& infoText, std::function<void(Popup*)> onConfirm,
                                  std::function<void(Popup*)> onCancel, const char* cancelSuffix) {
  Popup* p = Clone(viewTemplate, type);
  if (!p) return;
  p->Initialize(titleText, infoText, type, Action(kAccept, [p, onConfirm = std::move(onConfirm)] { onConfirm(p); }),
                Action(cancelSuffix, [p, onCancel = std::move(onCancel)] { onCancel(p); }));
}

// Opens one popup of the given kind, or does nothing if a blocking popup is current, the kind has
// no row, or the row needs an event that is missing. The event is used during this call alone, so
// the caller may let it go afterwards.
void PopupManager::CreatePopup(PopupType type, const BaseEvent* action) {
  // The request is lost, not kept for later: with DISCONNECT current, a QUIT request ends here and
  // does not appear once the connection popup is answered.
  if (Blocks(_currentPopupType)) return;

  // The usual button work: close this popup and nothing else. It captures the manager by value, so
  // copies of it can outlive this call inside the buttons.
  auto close = [this](Popup* p) { DeleteAndShowNext(p); };
  // One row per popup kind: whether it opens only with its event, and how it opens.
  struct Kind {
    PopupType type;
    bool needsEvent;
    std::function<void()> open;
  };
  // Shared by FIVE_STARS and FIVE_STARS_TEXT. Both lead to the store page, but the text form
  // changes the view with SwitchToJustText and asks for no prize.
  auto openStars = [&] {
    StarPopup* p = Clone(fiveStarsPopup, type);
    if (!p) return;
    // Kept as a local value so the button action can copy it; `type` is a parameter and is gone by
    // the time the player taps.
    const bool withPrize = type == PopupType::FIVE_STARS;
    if (!withPrize) p->SwitchToJustText();
    p->Initialize(Action(kAccept,
                         [this, p, withPrize] {
                           OpenStoreForReview();
                           if (withPrize) RequestChipUpdateForFiveStar();
                           DeleteAndShowNext(p);
                         }),
                  Action(kReject, [this, p] { DeleteAndShowNext(p); }));
  };
  // The open functions capture by reference, which works because the chosen one runs before
  // CreatePopup returns. Button callbacks run much later, so they must capture by value and must
  // not hold `action`, `e` or `type`.
  const Kind kinds[] = {
      {PopupType::DISCONNECT, false, [&] {
        OpenPlain(type, "UYARI", "Bağlantın koptu.\nTekrar bağlan.", [this](Popup*) {
          if (nm) nm->Reconnect();
          DeleteAllPopups();
          isShowingDisconnect = false;
        });
        // The guard at the top has already returned if DISCONNECT was current, so finding it here
        // proves that this call opened the popup.
        if (_currentPopupType != PopupType::DISCONNECT) return;  // no view template: nothing opened
        // Takes the loading cover away so that it does not stay up over a connection that is gone.
        PostLoading(false);
        // Set after the check above, so a popup that failed to open does not make
        // DisconnectEventFlow ignore the next disconnect event.
        isShowingDisconnect = true;
      }},
      {PopupType::LEAVE, false, [&] {
        OpenTwoButtons(
            _popup, type, "MASADAN AYRIL", "Masadan ayrılırsan oyunu kaybedersin.",
            [this](Popup* p) {
              if (nm) nm->LeaveGame();
              DeleteAndShowNext(p);
            },
            close, kReject);
      }},
      {PopupType::DAILY_BONUS, false, [&] {
        OpenPlain(type, "GÜNLÜK BONUS",
                  "Günlük bonusun olan\n" + std::to_string(UserModelManager::DailyBonusChip()) + " çip\nyüklenmiştir.", close);
      }},
      {PopupType::FACEBOOK_PRIZE, false, [&] {
        OpenPlain(type, "FACEBOOK HEDİYESİ", "Facebook hediyen olan 1000 çip\n hesabına yüklenmiştir.", close);
      }},
      {PopupType::INSUFFICIENT, false, [&] {
        // Its own look when the scene gives one; the plain popup otherwise.
        OpenTwoButtons(
            _buyChipsPopup ? _buyChipsPopup : _popup, type, "YETERSİZ ÇİP",
            "Bu masaya girebilmek için çip satın alabilirsin ya da daha küçük masaları deneyebilirsin.",
            [this](Popup* p) {
              // Closes before posting, so this popup has left popupList and the current kind is up
              // to date by the time the buy screen is requested. The cancel side keeps the same
              // order before it asks for the special offer.
              DeleteAndShowNext(p);
              EventBus::Instance().Post(OpenBuyChipsScreen());
            },
            [this](Popup* p) {
              DeleteAndShowNext(p);
              if (um) um->ShowSpecialOfferPopupIfNecessary();
            },
            kCancel);
      }},
      {PopupType::FORCE_UPDATE, false, [&] {
        OpenPlain(type, "GÜNCELLEME GEREKLİ", "Oyuna girmek için\ngüncel versiyonu indirmelisin.", [this](Popup*) {
          OpenStore();
          DeleteAllPopups();
        });
      }},
      {PopupType::MATCHMAKING_FAILED, false, [&] {
        OpenPlain(type, "OYUNCU BULUNAMADI", "Herhangi bir oyuna giremedin.\nLütfen tekrar dene.", close);
      }},
      {PopupType::SERVER_UPDATE, true, [&] {
        // The cast gives null for an event of another class, so a kind paired with the wrong event
        // opens nothing. The other rows that read an event follow the same pattern.
        auto* e = dynamic_cast<const ServerUpdateEvent*>(action);
        if (!e) return;
        OpenPlain(type, "GÜNCELLEME", e->Message(), [this](Popup*) {
          if (nm) nm->Reconnect();
          DeleteAllPopups();
        });
      }},
      {PopupType::FEEDBACK_RESULT, true, [&] {
        auto* e = dynamic_cast<const FeedbackResultEvent*>(action);
        if (!e) return;
        OpenPlain(type, "ÖNERİ", e->IsSuccess() ? "Önerin ulaştı. Teşekkürler." : "Önerin ulaşmadı. Lütfen tekrar dene.",
                  close);
      }},
      {PopupType::BUY_CHIPS, true, [&] {
        auto* e = dynamic_cast<const BuyChipsEvent*>(action);
        if (!e) return;
        // Success and failure share this popup and its button. Confirming also takes away a
        // special offer left at the front of the list, since buying from the offer does not close
        // it.
        OpenPlain(type, "ÇİP SATIŞI",
                  e->IsSuccess() ? std::to_string(e->Chip()) + " çip hesabına yatırıldı."
                                 : "İşlem esnasında bir sorun oluştu. İnceliyoruz.",
                  [this](Popup* p) { DeleteAndDeleteSpecialOfferShowNext(p); });
      }},
      {PopupType::WANT_BE_FRIEND, true, [&] {
        auto* e = dynamic_cast<const SomeoneWantBeFriendRequest*>(action);
        if (!e) return;
        FriendPopup* p = Clone(_friendPopup, type);
        if (!p) return;
        // Copied out of the event because the buttons need both ids after the event is gone: the
        // handler's own copy lasts no longer than the queued call that opens this popup.
        std::string senderId = e->SenderId(), notificationId = e->NotificationId();
        p->Initialize(
            "ARKADAŞLIK İSTEĞİ", e->DisplayName() + " seninle arkadaş olmak istiyor. Kabul eder misin?", e->PpUrl(), type,
            Action(kAccept,
                   [this, p, senderId, notificationId] {
                     if (fm) fm->AcceptFriendRequest(senderId, notificationId);
                     DeleteAndShowNext(p);
                   }),
            Action(kReject, [this, p, senderId, notificationId] {
              if (fm) fm->RejectFriendRequest(senderId, notificationId);
              DeleteAndShowNext(p);
            }));
      }},
      {PopupType::FRIEND_RESPONSE, false, [&] {
        OpenPlain(type, "ARKADAŞLIK CEVABI", "Arkadaşlık isteğin kabul edildi.", close);
      }},
      {PopupType::PLAY_WITH_ME, true, [&] {
        auto* e = dynamic_cast<const PlayWithMeEvent*>(action);
        if (!e) return;
        FriendPopup* p = Clone(_friendPopup, type);
        if (!p) return;
        // Local copies for the accept action, which runs after the event's lifetime. The texts and
        // picture address are handed to Initialize directly and need no copy here.
        std::string uid = e->SenderUid(), roomId = e->RoomId(), matchId = e->MatchId();
        p->Initialize(
            "OYUN DAVETİ", e->DisplayName() + " seninle " + e->Bet() + " çiplik oyun oynamak istiyor. Kabul eder misin?",
            e->SenderPpUrl(), type,
            Action(kAccept,
                   [this, uid, roomId, matchId] {
                     // Without the message manager nothing would ever hide the loading cover.
                     if (mm) {
                       // The cover goes up before the request is sent, so that an answer which
                       // hides it again cannot come first and leave it showing.
                       PostLoading(true);
                       mm->AcceptPlayRequest(uid, roomId, matchId);
                     }
                     // Accepting one invitation settles them all: with three PLAY_WITH_ME popups
                     // open, one accept closes the three. Rejecting closes just the tapped one and
                     // sends nothing.
                     DeleteRelatedPopups(PopupType::PLAY_WITH_ME);
                   }),
            Action(kReject, [this, p] { DeleteAndShowNext(p); }));
      }},
      {PopupType::PLAY_WITH_ME_RESPONSE, false, [&] {
        OpenPlain(type, "OYUN DAVETİ", "Girmek istediğin masa kapanmış.", close);
      }},
      {PopupType::DUELLO, true, [&] {
        auto* e = dynamic_cast<const ShowDuelloRequest*>(action);
        if (!e) return;
        FriendPopup* p = Clone(_friendPopup, type);
        if (!p) return;
        std::string uid = e->Uid(), roomId = e->RoomId();
        p->Initialize(
            "RÖVANŞ!", e->Username() + " rövanş yapmak istiyor. Kabul eder misin?", e->PpUrl(), type,
            Action(kAccept,
                   [this, uid, roomId] {
                     if (mm) {
                       PostLoading(true);
                       mm->AcceptPlayRequest(uid, roomId, "");
                     }
                     // As with PLAY_WITH_ME, accepting clears the other popups of this kind as
                     // well, which is why the action does not need its own popup pointer.
                     DeleteRelatedPopups(PopupType::DUELLO);
                   }),
            Action(kReject, [this, p] {
              // Unlike a rejected game invitation, a rejected rematch is reported through the
              // message manager; without one the popup still closes.
              if (mm) mm->RejectDuelloRequest();
              DeleteAndShowNext(p);
            }));
      }},
      {PopupType::DUELLO_RESPONSE, false, [&] {
        OpenPlain(type, "RÖVANŞ DAVETİ", "Rakibin rövanş davetini kabul etmedi.", close);
      }},
      {PopupType::FEEDBACK, false, [&] {
        FeedbackPopup* p = Clone(_feedbackPopup, type);
        if (!p) return;
        p->Initialize(Action(kAccept,
                             [this, p] {
                               if (nm) nm->SendFeedbackToServer(false, true, false);
                               DeleteAndShowNext(p);
                             }),
                      Action(kReject, [this, p] { DeleteAndShowNext(p); }));
      }},
      {PopupType::FIVE_STARS, false, openStars},
      {PopupType::FIVE_STARS_TEXT, false, openStars},
      {PopupType::FACEBOOK, false, [&] {
        FacebookPopup* p = Clone(facebookPopup, type);
        if (!p) return;
        p->Initialize(Action(kAccept,
                             [this, p] {
                               EventBus::Instance().Post(StartFacebookLoginEvent());
                               DeleteAndShowNext(p);
                             }),
                      Action(kReject, [this, p] { DeleteAndShowNext(p); }));
      }},
      {PopupType::TOO_GOOD, false, [&] {
        OpenPlain(type, "Fazla İyisin", "Bu masa için fazla iyisin. Daha zor masaları seçmelisin.", close);
      }},
      {PopupType::FIVE_STAR_SUCCESS, false, [&] {
        OpenPlain(type, "5 YILDIZ ÖDÜLÜ", "TEŞEKKÜR EDERİZ. 1000 ÇİP ÖDÜLÜNÜZ HESABINIZA YATIRILMIŞTIR", close);
      }},
      {PopupType::NOTIF_PRIZE, true, [&] {
        auto* e = dynamic_cast<const NotificationPrizeEvent*>(action);
        if (!e) return;
        OpenPlain(type, "BİLDİRİM ÖDÜLÜ", e->Prize() + " ÇİP ÖDÜLÜNÜZ HESABINIZA YATIRILMIŞTIR", close);
      }},
      {PopupType::AD_INFO, true, [&] {
        auto* e = dynamic_cast<const AdInfoEvent*>(action);
        if (!e) return;
        OpenPlain(type, "REKLAM", e->InfoText(), close);
      }},
      {PopupType::QUIT, false, [&] {
        OpenTwoButtons(
            _popup, type, "Oyundan Çık", "Oyundan ayrılmak istediğine emin misin?",
            [this](Popup*) {
              // Clears the whole list, including popups opened before or after the prompt, before
              // the main loop is told to quit.
              DeleteAllPopups();
              QuitApplication();
            },
            close, kReject);
      }},
      {PopupType::CONSTRUCTION, true, [&] {
        auto* e = dynamic_cast<const UnderConstructionEvent*>(action);
        if (!e) return;
        // The single button ends the application, and since CONSTRUCTION is a blocking kind, no
        // other popup can be opened over it in the meantime.
        OpenPlain(type, "ÇALIŞMA", e->Info(), [this](Popup*) {
          DeleteAllPopups();
          QuitApplication();
        });
      }},
      {PopupType::SERVER_INFO, true, [&] {
        auto* e = dynamic_cast<const ServerInfoEvent*>(action);
        if (!e) return;
        OpenPlain(type, "BİLGİLENDİRME", e->Info(), close);
      }},
      {PopupType::SPECIAL_OFFER, true, [&] {
        auto* e = dynamic_cast<const SpecialOfferEvent*>(action);
        if (!e) return;
        SpecialOfferPopup* p = Clone(specialOfferPopup, type);
        if (!p) return;
        // The buy callback takes a product id, so it cannot be wrapped by Action, which accepts
        // work without arguments; it writes the same form of log line itself. It does not close
        // the popup: the offer stays until it is rejected or a BUY_CHIPS popup is confirmed.
        p->Initialize(
            e->SpecialOfferPriceList(),
            [this](const std::string& productId) {
              PistiLogger::Log(std::string(Popup::TypeName(_currentPopupType)) + kAccept);
              if (pm) pm->BuySpecialOffer(productId);
            },
            Action(kReject, [this, p] { DeleteAndShowNext(p); }));
      }},
      {PopupType::AD_REQUEST, true, [&] {
        auto* e = dynamic_cast<const AdRequestEvent*>(action);
        if (!e) return;
        OpenTwoButtons(
            _popup, type, "ÇİP KAZAN", e->Info(),
            [this](Popup* p) {
              // Without an ad manager, accepting simply closes the popup.
              if (am) am->ShowVideo();
              DeleteAndShowNext(p);
            },
            close, kCancel);
      }},
  };
  auto kind = std::find_if(std::begin(kinds), std::end(kinds), [type](const Kind& k) { return k.type == type; });
  if (kind == std::end(kinds)) return;  // NONE, or a value outside the kinds
  // Catches a caller that left out the event, for example CreatePopup(PopupType::SERVER_INFO) with
  // the default null argument.
  if (kind->needsEvent && !action) return;
  // Has to run before this function returns, because the row refers to its parameters and locals.
  kind->open();
}

// --- closing ----------------------------------------------------------------------------------

void PopupManager::ClosePopup(Popup* p) {
  // Looks p up by address without reading through it, so a pointer to a popup that is already
  // closed does no harm on a repeated tap.
  auto it = std::find(popupList.begin(), popupList.end(), p);
  if (it == popupList.end()) return;  // already closed (two taps in one frame)
  // Leaves the list before it is destroyed, so popupList does not hold a destroyed view. The
  // current kind is not touched here; whoever calls ClosePopup must set it afterwards.
  popupList.erase(it);
  Destroy(p->gameObject());
}

// Needed after a removal, because CreatePopup decides from _currentPopupType, not from the list,
// whether new popups are blocked. An empty list gives NONE.
void PopupManager::UpdateCurrentType() {
  _currentPopupType = popupList.empty() ? PopupType::NONE : popupList.front()->GetType();
}

// The standard ending of a button action. For a popup that is already closed it changes nothing in
// the list and just works out the current kind again.
void PopupManager::DeleteAndShowNext(Popup* p) {
  ClosePopup(p);
  UpdateCurrentType();
}

// Used when a purchase result is confirmed. With [SPECIAL_OFFER, BUY_CHIPS] open, the first call
// leaves [SPECIAL_OFFER]; the offer is then at the front and is closed too, leaving the list empty
// and the kind NONE.
void PopupManager::DeleteAndDeleteSpecialOfferShowNext(Popup* p) {
  DeleteAndShowNext(p);
  if (!popupList.empty() && popupList.front()->GetType() == PopupType::SPECIAL_OFFER)
    DeleteAndShowNext(popupList.front());
}

void PopupManager::DeleteRelatedPopups(PopupType type) {
  // Walks from the end because ClosePopup erases from the list, and an erase moves only the
  // entries behind it. For [DUELLO, LEAVE, DUELLO], index 2 goes, 1 stays, 0 goes, and [LEAVE]
  // remains. Testing before the decrement takes effect also ends the loop at once on an empty
  // list, although the index is unsigned.
  for (std::size_t i = popupList.size(); i-- > 0;)
    if (popupList[i]->GetType() == type) ClosePopup(popupList[i]);
  // One update after the loop is enough, as nothing reads the kind while the popups are being
  // closed.
  UpdateCurrentType();
}

void PopupManager::DeleteAllPopups() {
  while (!popupList.empty()) ClosePopup(popupList.back());
  // The list is empty by now, so the kind is set directly; this is also what allows new popups
  // again after a blocking one.
  _currentPopupType = PopupType::NONE;
}

// --- public operations ------------------------------------------------------------------------

void PopupManager::OpenStore() { OpenStorePage(); }

void PopupManager::OpenStoreForReview() { OpenStorePage(); }

void PopupManager::OpenStorePage() {
  // A platform without the phone's store cannot open "market://": its stand-in's page shows
  // instead, so that the update and the rating lead somewhere the player sees.
  if (PlatformServices::Browser().OpenURL(STORE_URL)) return;
  // The path is appended as it stands, so the configured base has to end with its own separator.
  PlatformServices::Browser().OpenURL(BuildSettings::StoreBase() + "details?id=" + std::string(kPackageId));
}

void PopupManager::ShowLeaveGameArea() {
  // Logged before CreatePopup decides, so this line, like those of the handlers below, can appear
  // without a popup when a blocking one is current.
  PistiLogger::Log("Leave game popup showing.");
  CreatePopup(PopupType::LEAVE);
}

void PopupManager::ShowFeedbackPopup() {
  // Players with a feedback ban get neither the popup nor the log line.
  if (UserModelManager::IsFeedbackBan()) return;
  PistiLogger::Log("Feedback popup showing.");
  CreatePopup(PopupType::FEEDBACK);
}

// Opens the popup without testing or marking the claim; UpdateUserModelFlow does both itself
// before opening the same kind.
void PopupManager::ShowDailyBonus() { CreatePopup(PopupType::DAILY_BONUS); }

// The routine is started on the manager, not on the star popup, so closing that popup right
// afterwards does not end the wait.
void PopupManager::RequestChipUpdateForFiveStar() { StartTask(RequestChipUpdateForFiveStarRoutine()); }

Task PopupManager::RequestChipUpdateForFiveStarRoutine() {
  co_await Task::Wait(1.0);
  // The link is tested after the wait, at the moment it is used.
  if (nm) nm->ClaimFiveStarPrize();
}

// --- bus handlers -----------------------------------------------------------------------------

// Posted from the socket's thread: the check and the popup run on the main loop.
void PopupManager::DisconnectEventFlow(const DisconnectEvent& e) {
  // The flag is copied because `e` is a reference that may be gone when the queued call runs.
  bool isShow = e.IsShow();
  MainThreadDispatcher::Enqueue([this, isShow] {
    // Two disconnect events queued together show one popup: the first call opens it and sets
    // isShowingDisconnect, the second finds it set and returns. Confirming the popup clears it
    // again.
    if (!isShow || isShowingDisconnect) return;
    PistiLogger::Log("Disconnect popup showing.");
    DisconnectEvent event(isShow);
    CreatePopup(PopupType::DISCONNECT, &event);
  });
}

void PopupManager::UpdateUserModelFlow(const UpdateUserModel&) {
  // Model updates that bring no claimable bonus end here, before anything is logged or marked.
  if (!UserModelManager::CanClaimDailyBonus()) return;
  // Marked first, so a second UpdateUserModel does not open the popup again.
  UserModelManager::ClaimDailyBonus();
  PistiLogger::Log("Daily bonus popup showing.");
  CreatePopup(PopupType::DAILY_BONUS);
}

void PopupManager::FacebookPrizeEventFlow(const FacebookPrizeEvent&) {
  PistiLogger::Log("Facebook prize popup showing.");
  CreatePopup(PopupType::FACEBOOK_PRIZE);
}

void PopupManager::InsufficientChipEventFlow(const InsufficientChipEvent&) {
  PistiLogger::Log("Insufficient popup showing.");
  // An active campaign takes precedence, and the INSUFFICIENT popup is then not created. Without a
  // campaign manager the test is false and the popup opens as usual.
  if (cm && cm->IsActive()) {
    if (specialOfferPopup && specialOfferPopup->gameObject()) specialOfferPopup->gameObject()->SetActive(true);
    return;
  }
  CreatePopup(PopupType::INSUFFICIENT);
}

void PopupManager::ForceUpdateEventFlow(const ForceUpdateEvent&) {
  PistiLogger::Log("Force update popup showing.");
  CreatePopup(PopupType::FORCE_UPDATE);
}

void PopupManager::MatchmakingFailedEventFlow(const MatchmakingFailedEvent&) {
  PistiLogger::Log("Matchmaking failed popup showing.");
  CreatePopup(PopupType::MATCHMAKING_FAILED);
}

void PopupManager::ServerUpdateEventFlow(const ServerUpdateEvent& e) {
  PistiLogger::Log("Server update popup showing.");
  // Passing the address of the caller's event is enough here, because CreatePopup finishes with it
  // before returning.
  CreatePopup(PopupType::SERVER_UPDATE, &e);
}

void PopupManager::FeedbackResultEventFlow(const FeedbackResultEvent& e) {
  PistiLogger::Log("Feedback result popup showing. Is success : " + BoolText(e.IsSuccess()));
  CreatePopup(PopupType::FEEDBACK_RESULT, &e);
}

void PopupManager::BuyChipsEventFlow(const BuyChipsEvent& e) {
  PistiLogger::Log("Buy chips popup showing. Chip : " + std::to_string(e.Chip()) +
                   " is success : " + BoolText(e.IsSuccess()));
  CreatePopup(PopupType::BUY_CHIPS, &e);
}

void PopupManager::FiveStarSuccessEventFlow(const FiveStarSuccessEvent&) {
  PistiLogger::Log("Five star success popup showing");
  CreatePopup(PopupType::FIVE_STAR_SUCCESS);
}

void PopupManager::NotificationPrizeEventFlow(const NotificationPrizeEvent& e) {
  PistiLogger::Log("Notif prize popup showing");
  CreatePopup(PopupType::NOTIF_PRIZE, &e);
}

// Posted from the socket's thread: the popup is made on the main loop from a copy of the event.
void PopupManager::SomeoneWantBeFriendRequestFlow(const SomeoneWantBeFriendRequest& e) {
  SomeoneWantBeFriendRequest copy = e;
  // The queued call owns the copy, and the pointer given to CreatePopup refers to that copy, which
  // lives until the call ends.
  MainThreadDispatcher::Enqueue([this, copy] {
    PistiLogger::Log("Wanna be friend popup showing.");
    CreatePopup(PopupType::WANT_BE_FRIEND, &copy);
  });
}

void PopupManager::SomeoneWantBeFriendResponseFlow(const SomeoneWantBeFriendResponse&) {
  // Moves to the main loop like the request above, but the popup's text is fixed, so nothing has
  // to be copied from the event.
  MainThreadDispatcher::Enqueue([this] {
    PistiLogger::Log("Friend response (to sender) popup showing.");
    CreatePopup(PopupType::FRIEND_RESPONSE);
  });
}

void PopupManager::PlayWithMeEventFlow(const PlayWithMeEvent& e) {
  PistiLogger::Log("Play with me request popup showing. Sender Uid : " + e.SenderUid() + " Room Id :" + e.RoomId());
  CreatePopup(PopupType::PLAY_WITH_ME, &e);
}

void PopupManager::StartAlreadyEventFlow(const StartAlreadyEvent&) {
  PistiLogger::Log("Play with me response popup showing.");
  CreatePopup(PopupType::PLAY_WITH_ME_RESPONSE);
}

void PopupManager::ShowDuelloRequestFlow(const ShowDuelloRequest& e) {
  PistiLogger::Log("Duello request popup showing. Uid : " + e.Uid() + " room id : " + e.RoomId());
  CreatePopup(PopupType::DUELLO, &e);
}

void PopupManager::ShowDuelloResponseFlow(const ShowDuelloResponse&) {
  PistiLogger::Log("Duello response popup showing.");
  CreatePopup(PopupType::DUELLO_RESPONSE);
}

void PopupManager::ShowFiveStarPopupFlow(const ShowFiveStarPopup&) {
  PistiLogger::Log("Five star popup showing.");
  CreatePopup(UserModelManager::CanShowFiveStar() ? PopupType::FIVE_STARS_TEXT : PopupType::FIVE_STARS);
}

void PopupManager::ShowFacebookPopupFlow(const ShowFacebookPopup&) {
  PistiLogger::Log("Facebook popup showing.");
  CreatePopup(PopupType::FACEBOOK);
}

void PopupManager::YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent&) {
  PistiLogger::Log("Too good popup showing");
  CreatePopup(PopupType::TOO_GOOD);
}

void PopupManager::AdInfoEventFlow(const AdInfoEvent& e) {
  PistiLogger::Log("Ad info popup showing");
  CreatePopup(PopupType::AD_INFO, &e);
}

// Searches the whole list and not just the current kind, because QUIT does not block others and a
// later popup may have become current while the prompt is still open.
void PopupManager::QuitAppEventFlow(const QuitAppEvent&) {
  // A back key while the quit prompt is open asks nothing more.
  for (const Popup* p : popupList)
    if (p && p->GetType() == PopupType::QUIT) return;
  PistiLogger::Log("Quit app popup showing");
  CreatePopup(PopupType::QUIT);
}

void PopupManager::UnderConstructionEventFlow(const UnderConstructionEvent& e) {
  PistiLogger::Log("Construction popup showing");
  CreatePopup(PopupType::CONSTRUCTION, &e);
}

void PopupManager::ServerInfoEventFlow(const ServerInfoEvent& e) {
  PistiLogger::Log("Server info popup showing");
  CreatePopup(PopupType::SERVER_INFO, &e);
}

void PopupManager::SpecialOfferEventFlow(const SpecialOfferEvent& e) {
  PistiLogger::Log("Special offer popup showing");
  CreatePopup(PopupType::SPECIAL_OFFER, &e);
}

// Opens its popup without a log line of its own; the first trace in the log is the button the
// player taps.
void PopupManager::AdRequestEventFlow(const AdRequestEvent& e) { CreatePopup(PopupType::AD_REQUEST, &e); }
