// NetworkManager's account and chip calls: credits, the prize wheel, the daily bonus, store
// verification with the interrupted-purchase marker, prizes, the push service's gift, the
// display name, and problem reports.
#include "StorePayloads.h"
#include "EconomyRpcPayloads.h"
#include "core/UserModelManager.h"
#include "core/events/AdInfoEvent.h"
#include "core/events/BuyChipsEvent.h"
#include "core/events/FacebookPrizeEvent.h"
#include "core/events/FeedbackResultEvent.h"
#include "core/events/FiveStarSuccessEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/NotificationPrizeEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/persistentlog/ProblemReport.h"
#include "net/MessageReader.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"

using K = Wire::EconomyKey;

namespace {

const std::string kLoading = "YÜKLENİYOR";
const std::string kPurchaseFailed = "Bir hata oluştu. İncelemeye aldık, geri dönüş yapacağız. İyi oyunlar dileriz.";
const std::string kAdsRemoved = "Reklamlar Kaldırılmıştır. İyi oyunlar dileriz.";
const std::string kPrizeTakenBefore = "Ödülü daha önce aldığınız için bu kampanyadan yararlanamazsınız.";
// Goes into both store verification requests, for chips and for ad removal, through
// VerificationFields.
const std::string kPackageName = "com.quendel.zarvento";

template <class T>
void Post(const T& event) {
  EventBus::Instance().Post(event);
}

void Log(const std::string& text) { PistiLogger::Log(text); }

// An answer that is not a JSON object reads as an empty one: every key then reads as absent.
nlohmann::json Answer(const std::string& payload) {
  // Text that does not parse takes the same path as an answer without the wanted key, so the
  // routines below need only one check on the value they read.
  return MessageReader::ParseObject(payload).value_or(nlohmann::json::object());
}

}  // namespace

// --- chip credits -----------------------------------------------------------------------------

void NetworkManager::AddChip(const std::string& chip) { StartTask(BuyChipsRoutine(chip, Credit::AdWatched)); }

// Sends the same request as AddChip with the daily bonus reason. The balance is refreshed, but no
// gift message follows, because BuyChipsRoutine posts AdInfoEvent only for AdWatched and
// LastChance.
void NetworkManager::JustAddChip(const std::string& chip) { StartTask(BuyChipsRoutine(chip, Credit::DailyBonus)); }

// Shares the ad-watched reason with AddChip; the purpose field is what tells the two credits apart
// in the request.
void NetworkManager::AddLastChanceChip(const std::string& chip) { StartTask(BuyChipsRoutine(chip, Credit::LastChance)); }

// Does nothing unless HandleNotificationOpened has stored a prize. The prize stays stored while
// the request runs, so a call that fails leaves it to be claimed again.
void NetworkManager::NotificationGift() {
  if (_notifPrize) StartTask(BuyChipsRoutine(*_notifPrize, Credit::Notification));
}

// The server's answer is a whole balance, not an increment, and chip serves only as the request's
// amount and as text for the player. Holding 5000 and asking for "500", an answer of 5500 is
// stored; an answer of 5000 changes nothing and shows nothing. The parameters are values because
// the coroutine goes on after the caller's references may be gone.
Task NetworkManager::BuyChipsRoutine(std::string chip, Credit credit) {
  // The last branch serves both AdWatched and LastChance.
  const char* reason = credit == Credit::DailyBonus     ? Wire::ChipReason::kDailyBonusWatched
                       : credit == Credit::Notification ? Wire::ChipReason::kNotification
                                                        : Wire::ChipReason::kAdWatched;
  std::optional<std::string> purpose;
  if (credit == Credit::LastChance) purpose = Wire::ChipPurpose::kLastChance;
  nlohmann::ordered_json request = Wire::BuyChipsPayload{chip, reason, purpose}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kBuyChips, request.dump());
  if (!answer) co_return;
  std::int64_t balance = MessageReader::Int64(Answer(answer.value()), K::kChip);
  // Only a balance above the one held is a credit; anything else is ignored.
  if (balance > UserModelManager::Chips()) {
    Log((credit == Credit::Notification ? "Chip Notification Prize. Payload : " : "Ad watched. Payload : ") +
        answer.value());
    // The balance is stored before UpdateUserModel is posted, so the event's handlers read the new
    // value.
    UserModelManager::SetChips(balance);
    Post(UpdateUserModel());
    if (credit == Credit::AdWatched || credit == Credit::LastChance) Post(AdInfoEvent(chip + " çip hediyeniz hesabınıza yüklenmiştir."));
    if (credit == Credit::Notification) {
      NotificationPrizeEvent event;
      event.SetPrize(chip);
      Post(event);
    }
  }
  // Outside the balance check on purpose of order: an answered gift is dropped even when it raised
  // nothing, while a failed call has already returned above and keeps it.
  if (credit == Credit::Notification) _notifPrize.reset();
}

// --- prize wheel and daily bonus ----------------------------------------------------------------

void NetworkManager::Spin(const std::string& prize, std::function<void(int)> result) {
  StartTask(SpinRoutine(prize, std::move(result)));
}

Task NetworkManager::SpinRoutine(std::string prize, std::function<void(int)> result) {
  nlohmann::ordered_json request = Wire::SpinPayload{prize}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kSpin, request.dump());
  // A failed call ends here without running result, so result means that the server answered.
  if (!answer) co_return;
  nlohmann::json spin = Answer(answer.value());
  // A balance the answer does not carry is not a balance of 0.
  if (MessageReader::Has(spin, K::kChip)) UserModelManager::SetChips(MessageReader::Int64(spin, K::kChip));
  int mult = MessageReader::Int(spin, K::kMult);
  // The queued callback may run after this manager is gone. It holds a weak reference to _alive
  // instead of the manager itself, and drops the result once that reference has expired.
  std::weak_ptr<bool> alive = _alive;
  MainThreadDispatcher::Enqueue([alive, result = std::move(result), mult] {
    if (alive.lock() && result) result(mult);
  });
}

void NetworkManager::GetNextDailyBonus() { StartTask(GetNextDailyBonusRoutine()); }

Task NetworkManager::GetNextDailyBonusRoutine() {
  auto answer = co_await Rpc(Protocol::Rpc::kGetNextDailyBonus);
  if (!answer) co_return;
  nlohmann::json bonus = Answer(answer.value());
  int chips = MessageReader::Int(bonus, K::kBonus);
  // A bonus of zero or less leaves the held bonus and its time untouched and posts no event.
  if (chips <= 0) co_return;
  UserModelManager::SetDailyBonusChip(chips);
  UserModelManager::SetNextDailyBonusTime(MessageReader::Int64(bonus, K::kNextDaily));
  Post(UpdateUserModel());
}

// --- store purchases --------------------------------------------------------------------------

void NetworkManager::BeforeBuyChips(const std::string& productId, std::int64_t coinAmount,
                                    const std::string& receiptId, std::function<void(bool)> isSuccess) {
  // Written before verification: a purchase interrupted from here on is reported at next login.
  PlayerPrefs::SetString(PurchaseMarkerKey(UserModelManager::UserId()), std::to_string(coinAmount));
  // Two amounts meet in this callback: coinAmount is what was bought, coin is the whole balance
  // the server reports. Holding 2000 and buying 10000, coin would be 12000: UpdateChipRequest
  // stores 12000 and announces 10000. The callback runs only when the server answered;
  // ValidatePurchaseRoutine handles a failed call itself.
  ValidatePurchase(coinAmount, productId, receiptId,
                   [this, coinAmount, isSuccess = std::move(isSuccess)](bool success, std::int64_t coin) {
                     Post(LoadingEvent(false, kLoading));
                     if (success) {
                       UpdateChipRequest(coinAmount, coin);
                       // The caller hears of success only after the balance is stored and the
                       // marker removed.
                       if (isSuccess) isSuccess(true);
                       return;
                     }
                     // A refusal does not touch the marker; on the chip path only
                     // UpdateChipRequest deletes it.
                     Post(ServerInfoEvent(kPurchaseFailed));
                     SendFeedbackToServer(true, false, true);
                     if (isSuccess) isSuccess(false);
                   });
}

// Builds the fields that both verifications share. The last one is left empty here, and
// ValidatePurchaseRoutine adds the coin amount to the result for chip purchases.
nlohmann::ordered_json NetworkManager::VerificationFields(const std::string& productId, const std::string& token) {
  return Wire::PaymentVerification{productId, kPackageName, token, std::nullopt}.Write();
}

void NetworkManager::ValidatePurchase(std::int64_t coin, const std::string& productId, const std::string& token,
                                      std::function<void(bool, std::int64_t)> result) {
  StartTask(ValidatePurchaseRoutine(coin, productId, token, std::move(result)));
}

Task NetworkManager::ValidatePurchaseRoutine(std::int64_t coin, std::string productId, std::string token,
                                             std::function<void(bool, std::int64_t)> result) {
  nlohmann::ordered_json request = VerificationFields(productId, token);
  // The amount travels as text, not as a JSON number: 10000 is sent as "10000".
  request[K::kCoinAmount] = std::to_string(coin);
  auto answer = co_await Rpc(Protocol::Rpc::kGoogleVerifyPayment, request.dump());
  // A call that failed leaves the purchase pending (the store delivers it again at the next
  // login) and the marker in place; the loading cover its purchase showed must not stay forever.
  if (!answer) {
    Post(LoadingEvent(false, kLoading));
    co_return;
  }
  // A refusal by the server is still an answer, so it reaches result with success false. Only a
  // call that got no answer skips result.
  const Wire::PaymentVerified verified = Wire::PaymentVerified::Read(Answer(answer.value()));
  if (result) result(verified.success, verified.coin);
}

// The order matters. The log line comes first so that the report uploaded at the end can contain
// it, and the marker goes only after the new balance is stored, so an interruption before that
// point still leaves the marker behind.
void NetworkManager::UpdateChipRequest(std::int64_t coinAmount, std::int64_t coin) {
  Log("Chip Purchased");
  UserModelManager::SetChips(coin);
  Post(UpdateUserModel());
  Post(BuyChipsEvent(true, coinAmount));
  PlayerPrefs::DeleteKey(PurchaseMarkerKey(UserModelManager::UserId()));
  SendFeedbackToServer(true, false, false);
}

void NetworkManager::ErrorWhenBuyChips(const std::string& receiptId) {
  Log("Chip Purchased has error.Feedback sent. Receipt id : " + receiptId);
  Post(BuyChipsEvent(false, 0));
}

void NetworkManager::BeforeRemoveAd(const std::string& productId, const std::string& receiptId,
                                    std::function<void(bool)> isSuccess) {
  // Here isSuccess runs before the local changes, so it must not count on SetRemoveAd having
  // happened. BeforeBuyChips does it the other way round and credits first.
  ValidateAd(productId, receiptId, [this, receiptId, isSuccess = std::move(isSuccess)](bool success) {
    Post(LoadingEvent(false, kLoading));
    if (isSuccess) isSuccess(success);
    if (!success) {
      Post(ServerInfoEvent(kPurchaseFailed));
      // Uploads the log as a failed purchase without a popup about the upload's outcome.
      SendFeedbackToServer(true, false, true);
      return;
    }
    // The purchase token is a credential: the log (and so the problem reports) keep its end only.
    Log("Remove Ad Purchased. Payload : " + (receiptId.size() > 4 ? "***" + receiptId.substr(receiptId.size() - 4) : "***"));
    UserModelManager::SetRemoveAd(true);
    Post(ServerInfoEvent(kAdsRemoved));
    PlayerPrefs::DeleteKey(PurchaseMarkerKey(UserModelManager::UserId()));
    SendFeedbackToServer(true, false, false);
    if (am) am->RemoveAds();
  });
}

void NetworkManager::ValidateAd(const std::string& productId, const std::string& token,
                                std::function<void(bool)> result) {
  StartTask(ValidateAdRoutine(productId, token, std::move(result)));
}

Task NetworkManager::ValidateAdRoutine(std::string productId, std::string token, std::function<void(bool)> result) {
  auto answer = co_await Rpc(Protocol::Rpc::kGoogleVerifyPaymentAd, VerificationFields(productId, token).dump());
  if (!answer) {
    Post(LoadingEvent(false, kLoading));
    co_return;
  }
  // As with chips, a refusal reaches result as false, while a failed call has only lowered the
  // loading cover.
  if (result) result(Wire::AdPaymentVerified::Read(Answer(answer.value())).success);
}

// This way sends no store token: the server's answer alone decides whether ads go away. When it
// says no, nothing changes and the player gets no message from here.
void NetworkManager::RemoveAd() {
  BuyRemoveAd([this](bool success) {
    if (!success) return;
    UserModelManager::SetRemoveAd(true);
    Post(ServerInfoEvent(kAdsRemoved));
    if (am) am->RemoveAds();
  });
}

void NetworkManager::BuyRemoveAd(std::function<void(bool)> isSuccess) {
  StartTask(BuyRemoveAdRoutine(std::move(isSuccess)));
}

Task NetworkManager::BuyRemoveAdRoutine(std::function<void(bool)> isSuccess) {
  auto answer = co_await Rpc(Protocol::Rpc::kBuyRemoveAd);
  if (!answer) co_return;
  // Only the exact kOk value counts as success; any other answer gives false.
  if (isSuccess) isSuccess(Wire::RemoveAdAnswer::Read(Answer(answer.value())).ok == K::kOk);
}

// --- one-time prizes --------------------------------------------------------------------------

void NetworkManager::ClaimFacebookPrize() {
  Log("Facebook Prize Claimed");
  StartTask(PrizeRoutine(Prize::Facebook));
}

void NetworkManager::ClaimFacebookPrizeFlow() {
  std::weak_ptr<bool> alive = _alive;
  // Defers the claim to the main thread's queue. The _alive check comes before this is used,
  // because the manager may be destroyed while the claim waits.
  MainThreadDispatcher::Enqueue([this, alive] {
    if (alive.lock()) ClaimFacebookPrize();
  });
}

void NetworkManager::ClaimFiveStarPrize() {
  Log("Five Star Prize Claimed");
  StartTask(PrizeRoutine(Prize::FiveStar));
}

// Both prizes share one path and differ only in the call made and the event posted. The answer
// carries the new total balance, not the size of the prize.
Task NetworkManager::PrizeRoutine(Prize prize) {
  auto rpcId = prize == Prize::Facebook ? Protocol::Rpc::kFacebookPrize : Protocol::Rpc::kFiveStarPrize;
  auto answer = co_await Rpc(rpcId);
  if (!answer) co_return;
  std::int64_t balance = MessageReader::Int64(Answer(answer.value()), K::kChip);
  // Zero or less is taken to mean that the prize was claimed earlier; the held balance is kept.
  if (balance <= 0) {
    Post(ServerInfoEvent(kPrizeTakenBefore));
    co_return;
  }
  UserModelManager::SetChips(balance);
  Post(UpdateUserModel());
  if (prize == Prize::Facebook) Post(FacebookPrizeEvent());
  else Post(FiveStarSuccessEvent());
}

// --- account ----------------------------------------------------------------------------------

void NetworkManager::UpdateUserName(const std::string& username, const std::string& profileUrl) {
  StartTask(UpdateUserNameRoutine(username, profileUrl));
}

Task NetworkManager::UpdateUserNameRoutine(std::string username, std::string profileUrl) {
  if (!_socket) co_return;
  // The local copy keeps the socket alive through the wait, even if _socket is replaced or cleared
  // meanwhile.
  std::shared_ptr<ISocket> socket = _socket;
  co_await socket->UpdateAccount(username, profileUrl);
}

// --- push service -----------------------------------------------------------------------------

void NetworkManager::InitPushService() {
  IPush& push = PlatformServices::Push();
  push.Initialize(BuildSettings::PushAppId());
  std::weak_ptr<bool> alive = _alive;
  // The push service keeps this handler and may call it after the manager is gone, hence the
  // _alive check before this is used.
  push.SetNotificationOpenedHandler([this, alive](const PushNotification& notification) {
    if (alive.lock()) HandleNotificationOpened(notification);
  });
}

void NetworkManager::HandleNotificationOpened(const PushNotification& notification) {
  // Data that is not an object is ignored. An object without a prize leaves a prize stored earlier
  // in place.
  if (!notification.additionalData.is_object()) return;
  // The gift is claimed one second after the next connection.
  if (MessageReader::Has(notification.additionalData, K::kPrize))
    _notifPrize = MessageReader::String(notification.additionalData, K::kPrize);
}

// --- problem reports --------------------------------------------------------------------------

void NetworkManager::SendFeedbackToServer(bool isBuy, bool showPopup, bool isBuyFail) {
  using Orvella::PersistentLog::ProblemReport;
  std::string userId = UserModelManager::UserId();
  // Logged before CollectLogBytes runs, so the uploaded log can identify the player and the build.
  Log("platform : android vers : " + std::to_string(VERS_CODE) + " uid : " + userId +
      " Email : " + UserModelManager::GetEmail() + " Isim : " + UserModelManager::GetFullName());
  // The user id comes from the server: the name keeps only the safe storage path characters.
  std::string name = ProblemReport::UploadName(isBuy, isBuyFail, userId, ProblemReport::CurrentMillisecond());
  // The upload starts in every case; showPopup decides only whether its outcome is reported
  // through ResultProcess.
  auto upload = PlatformServices::CloudStorage().Upload(name, ProblemReport::CollectLogBytes());
  if (!showPopup) return;
  std::weak_ptr<bool> alive = _alive;
  upload.Then([this, alive](const Result<Unit>& result) {
    if (alive.lock()) ResultProcess(result.ok());
  });
}

void NetworkManager::ResultProcess(bool isSuccess) {
  // The event is posted from the main thread's queue, whichever thread finishes the upload. The
  // lambda holds only the flag, so it needs no _alive check.
  MainThreadDispatcher::Enqueue([isSuccess] { Post(FeedbackResultEvent(isSuccess)); });
}
