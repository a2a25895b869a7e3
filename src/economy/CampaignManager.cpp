/*
 * Drives the timed offer from bus events. Login fixes the day's first chip count, user updates
 * track the current one, and ShouldShowCampaignEvent starts Decision, which compares the two. If
 * the store is not ready, Decision leaves _showLater set and InitializedInApp starts it again. An
 * offer sets _endTimeOfSpecialOffer, which Update counts down and a successful purchase clears.
 * End times and stored stamps are Unix seconds minus kEpochOffset, so they may only be compared
 * with GetCurrentEpochTime().
 */
#include "economy/CampaignManager.h"

#include <ctime>

#include "core/UserModelManager.h"
#include "core/events/BuyChipsEvent.h"
#include "core/events/FillCarkifelek.h"
#include "core/events/InAppInitializedEvent.h"
#include "core/events/ShouldShowCampaignEvent.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/utils/DateUtils.h"
#include "economy/IPurchaseManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "screens/SpecialOfferPopup.h"

namespace {

// A stored "<number>_<stamp>" value: its two parts, or nothing when it is not one.
std::optional<std::pair<std::int64_t, std::int64_t>> SplitStamped(const std::string& value) {
  const auto cut = value.find('_');
  if (cut == std::string::npos) return std::nullopt;
  try {
    std::size_t used = 0;
    // stoll stops quietly at the first character it cannot use, so `used` must cover the whole
    // part: "1500_1700000000" gives 1500 and 1700000000, while "15x_1700000000" is refused. An
    // empty part throws and is refused below.
    const std::int64_t number = std::stoll(value.substr(0, cut), &used);
    if (used != cut) return std::nullopt;
    const std::string stampText = value.substr(cut + 1);
    const std::int64_t stamp = std::stoll(stampText, &used);
    if (used != stampText.size()) return std::nullopt;
    return std::pair{number, stamp};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void Show(GameObject* object, bool shown) {
  // Update calls this continually, so the object is touched only when its state really changes.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void CampaignManager::OnEnable() {
  // Both bases are taken at the same moment, as Now() adds the time passed since one to the other:
  // base 1000 at game time 5.0 reads 1007 at 12.9.
  _baseUnix = Utils::DateUtils::UnixNow();
  _baseTime = Time::time();
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &CampaignManager::OnUserUpdated);
  bus.Subscribe(this, &CampaignManager::OnLogin);
  bus.Subscribe(this, &CampaignManager::InitializedInApp);
  bus.Subscribe(this, &CampaignManager::MakeDecisionForCampaign);
  bus.Subscribe(this, &CampaignManager::BuyChips);
}

void CampaignManager::OnDisable() { EventBus::Instance().UnsubscribeAll(this); }

std::int64_t CampaignManager::Now() const {
  if (unixNow) return unixNow();
  return _baseUnix + static_cast<std::int64_t>(Time::time() - _baseTime);
}

std::int64_t CampaignManager::GetCurrentEpochTime() const { return Now() - kEpochOffset; }

bool CampaignManager::IsNotToday(std::int64_t time) const {
  // The stamp's day of the month on the campaign clock against today's in local time.
  std::time_t stamp = static_cast<std::time_t>(time + kEpochOffset);
  std::time_t now = static_cast<std::time_t>(Now());
  std::tm stampDay{}, today{};
  gmtime_r(&stamp, &stampDay);
  localtime_r(&now, &today);
  return stampDay.tm_mday != today.tm_mday;
}

void CampaignManager::SetEndTimeOfSpecialOffer(const std::optional<std::string>& text) {
  const std::string value = text && !text->empty() ? *text : "0";
  try {
    std::size_t used = 0;
    const std::int64_t end = std::stoll(value, &used);
    // Trailing text makes the value unusable: "170abc" stops after 3 of 6 characters and gives 0,
    // which means no running offer. Null and empty text end up at 0 too.
    _endTimeOfSpecialOffer = used == value.size() ? end : 0;
  } catch (const std::exception&) {
    PistiLogger::Log("Unreadable offer end time ignored : " + value);
    _endTimeOfSpecialOffer = 0;
  }
}

// Keeps the first chip count of the day across logins. With 5000 stored today and 3200 chips now,
// the initial count is 5000 and the current one 3200. An old or unreadable record is replaced by
// the present chips.
void CampaignManager::OnLogin(const FillCarkifelek&) {
  _initialChip = UserModelManager::Chips();
  _currentChip = _initialChip;
  if (PlayerPrefs::HasKey(InitialChipKey)) {
    auto stored = SplitStamped(PlayerPrefs::GetString(InitialChipKey));
    if (stored && !IsNotToday(stored->second)) {
      _initialChip = stored->first;
      return;
    }
  }
  PlayerPrefs::SetString(InitialChipKey, std::to_string(_initialChip) + "_" + std::to_string(GetCurrentEpochTime()));
}

void CampaignManager::OnUserUpdated(const UpdateUserModel&) { _currentChip = UserModelManager::Chips(); }

void CampaignManager::InitializedInApp(const InAppInitializedEvent&) {
  _isInitializedInApp = true;
  if (!_showLater) return;
  // One flag stands for any number of requests made before the store was ready, so they lead to a
  // single decision.
  _showLater = false;
  StartTask(Decision());
}

// The store may have finished before this object subscribed to the event, so its own state is
// asked as well.
bool CampaignManager::StoreReady() const { return _isInitializedInApp || (pm && pm->IsInitialized()); }

void CampaignManager::MakeDecisionForCampaign(const ShouldShowCampaignEvent&) { StartTask(Decision()); }

Task CampaignManager::Decision() {
  const int stage = UserModelManager::CampaignStage();
  if (stage >= 0 && pm) pm->SetSpecialPackStage(stage);
  if (PlayerPrefs::HasKey(CampaignKey)) {
    auto offered = SplitStamped(PlayerPrefs::GetString(CampaignKey));
    // The stage is part of the check, so reaching another stage allows a new offer on the same
    // day.
    if (offered && offered->first == stage && !IsNotToday(offered->second)) co_return;  // offered today
  }
  const double ratio = UserModelManager::LostRatio();
  // With a ratio of 0.5 and 10000 initial chips, 4000 left goes on to the offer, while exactly
  // 5000 stops here.
  if (!(ratio * static_cast<double>(_initialChip) > static_cast<double>(_currentChip))) co_return;
  if (!StoreReady()) {
    _showLater = true;
    co_return;
  }
  _isActive = true;
  co_await Task::Wait(1.0);
  std::vector<Models::CampaignItem> rows = pm ? pm->GetSpecialOfferPrice() : std::vector<Models::CampaignItem>();
  // Nothing has been recorded yet, so a later request on the same day can try again.
  if (rows.empty()) co_return;
  _endTimeOfSpecialOffer = GetCurrentEpochTime() + TotalTime;
  Show(specialOfferTimeArea, true);
  if (specialOfferTime) specialOfferTime->text = Utils::DateUtils::GetFormattedText(TotalTime);
  if (offerView) {
    offerView->Initialize(
        rows,
        [this](const std::string& productId) {
          if (pm) pm->BuySpecialOffer(productId);
        },
        [this] { Show(offerView->gameObject(), false); });
  }
  EventBus::Instance().Post(SpecialOfferEvent(rows));
  // Written last, so only an offer that was really made uses up the day. It carries the stage read
  // at the start, even if the user model changed during the wait.
  PlayerPrefs::SetString(CampaignKey, std::to_string(stage) + "_" + std::to_string(GetCurrentEpochTime()));
}

void CampaignManager::Update() {
  const std::int64_t remaining = _endTimeOfSpecialOffer - GetCurrentEpochTime();
  // An end time set through SetEndTimeOfSpecialOffer runs here as well. While the store is not
  // ready the area stays hidden but the end time is kept, so the countdown appears once it is.
  if (remaining > 0 && StoreReady()) {
    _isActive = true;
    Show(specialOfferTimeArea, true);
    if (specialOfferTime) specialOfferTime->text = Utils::DateUtils::GetFormattedText(remaining);
    return;
  }
  _isActive = false;
  Show(specialOfferTimeArea, false);
}

void CampaignManager::BuyChips(const BuyChipsEvent& e) {
  if (!e.IsSuccess()) return;
  // Hiding the area alone would not last, as the next Update would show it again while time
  // remained. A failed purchase leaves the countdown running.
  _endTimeOfSpecialOffer = 0;
  _isActive = false;
  Show(specialOfferTimeArea, false);
}
