/*
 * Checks the small event classes that carry results, status changes and popup content, and how the
 * bus delivers them. The first tests build events and read back the values derived from their text
 * arguments. The later ones cover popup events held through their common base, and delivery on a
 * bus local to the test, which leaves the process-wide one untouched.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/events/AdInfoEvent.h"
#include "core/events/EndGameEvent.h"
#include "core/events/NotificationPrizeEvent.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/UpdateFriendStatus.h"
#include "core/events/UpdateSoundSettingsEvent.h"
#include "platform/bus/EventBus.h"

namespace {

TEST(EndGameEvent, TheWinnerIdDecidesTheEndState) {
  EXPECT_EQ(EndGameEvent("me", "me").State(), EndGameEvent::WIN);
  EXPECT_EQ(EndGameEvent("other", "me").State(), EndGameEvent::LOSE);
  // An empty winner id means a draw, which must not count as a loss even though it differs from
  // the player's own id.
  EXPECT_EQ(EndGameEvent("", "me").State(), EndGameEvent::DRAW);
  EXPECT_TRUE(EndGameEvent("other", "me").amILost());
  EXPECT_FALSE(EndGameEvent("other", "me").isDraw());
  EXPECT_TRUE(EndGameEvent("", "me").isDraw());
  EXPECT_FALSE(EndGameEvent("", "me").amILost());
  // The number itself is fixed, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(EndGameEvent::LOSE), 2);
}

TEST(UpdateFriendStatus, OnlyTheThreeStatusTextsAreRead) {
  EXPECT_EQ(UpdateFriendStatus("0", "5", "u").State(), PlayerStatus::Offline);
  EXPECT_EQ(UpdateFriendStatus("1", "5", "u").State(), PlayerStatus::Online);
  EXPECT_EQ(UpdateFriendStatus("2", "5", "u").State(), PlayerStatus::InGame);
  // Matching is on the exact text: "01" and " 1" would both parse as the number 1, yet they fall
  // back to Offline like any unknown status.
  for (const char* other : {"3", "", " 1", "01", "InGame"}) {
    EXPECT_EQ(UpdateFriendStatus(other, "5", "u").State(), PlayerStatus::Offline) << other;
  }
  UpdateFriendStatus e("1", "1500", "friend");
  EXPECT_EQ(e.Chip(), "1500");
  EXPECT_EQ(e.Uid(), "friend");
}

TEST(BaseEvent, APopupEventKeepsItsTypeBehindTheMarker) {
  std::shared_ptr<BaseEvent> content = std::make_shared<AdInfoEvent>("REKLAM");
  auto* info = dynamic_cast<AdInfoEvent*>(content.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->InfoText(), "REKLAM");
  EXPECT_EQ(dynamic_cast<NotificationPrizeEvent*>(content.get()), nullptr);
  static_assert(std::is_base_of_v<BaseEvent, SpecialOfferEvent>);
  // EndGameEvent stays outside the popup hierarchy, and this is enforced when the test is
  // compiled.
  static_assert(!std::is_base_of_v<BaseEvent, EndGameEvent>);
}

struct Receiver {
  std::vector<std::string> prizes;
  void OnPrize(const NotificationPrizeEvent& e) { prizes.push_back(e.Prize()); }
  void OnSound(const Events::UpdateSoundSettingsEvent& e) { prizes.push_back(e.IsSoundOpen() ? "on" : "off"); }
};

TEST(Events, TravelTheBusByTheirExactType) {
  EventBus bus;
  Receiver r;
  bus.Subscribe(&r, &Receiver::OnPrize);
  bus.Subscribe(&r, &Receiver::OnSound);
  NotificationPrizeEvent prize;
  prize.SetPrize("5000");  // the one field set after construction
  bus.Post(prize);
  Events::UpdateSoundSettingsEvent sound(true);
  sound.SetIsSoundOpen(false);
  bus.Post(sound);
  // An event type without a subscriber is dropped quietly, so the list still holds just the two
  // entries from before.
  bus.Post(AdInfoEvent("nobody listens"));
  EXPECT_EQ(r.prizes, (std::vector<std::string>{"5000", "off"}));
}

}  // namespace
