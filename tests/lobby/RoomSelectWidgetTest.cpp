/*
 * Checks that the room chooser and its carousel stay in step. Changes to the player record and
 * refusals make the widget pick a suitable room and move the carousel; a move or drag of the
 * carousel in turn rewrites the prize and fee texts. The texts and the index change at once, while
 * the scroll bar and picture sizes ease over later frames, so tests call Settle before reading
 * those.
 */
#include "lobby/RoomSelectWidget.h"

#include "core/events/InsufficientChipEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/YouAreTooGoodPopupEvent.h"
#include "lobby/Carousel.h"
#include "lobby/LobbyFixture.h"
#include "platform/scene/Slider.h"

namespace {

// The menu's room chooser: three room pictures under a carousel with its scroll bar.
class RoomSelectWidgetTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    LoadRooms({"Çaylak-100-1000", "Usta-1000-5000", "Kral-10000-50000"});
    GameObject* menu = GameObject::Create("Menu");
    widget = menu->AddComponent<RoomSelectWidget>();
    widget->prize = TextOn("Prize", menu);
    widget->fee = TextOn("Fee", menu);
    GameObject* rooms = GameObject::Create("Rooms", menu);
    // The pictures exist before the first frame because the carousel derives its stops from its
    // children: three of them give steps of 1/2.
    for (int i = 0; i < 3; ++i) GameObject::Create("Room" + std::to_string(i), rooms);
    scrollbar = GameObject::Create("Scrollbar", menu)->AddComponent<Slider>();
    carousel = rooms->AddComponent<Carousel>();
    carousel->scrollbar = scrollbar;
    // Widget and carousel point at each other; each needs the other to pass on a change.
    carousel->_roomSelect = widget;
    carousel->pointer = &pointer;
    widget->carousel = carousel;
    RunFrames(1);  // Start: the stops 0, 0.5, 1
  }

  // Lets the bar ease to its stop.
  void Settle() { RunFrames(120); }

  std::string Prize() const { return widget->prize->text; }
  std::string Fee() const { return widget->fee->text; }
  float ChildScale(int i) const { return carousel->gameObject()->GetChild(i)->transform().localScale().x; }

  RoomSelectWidget* widget = nullptr;
  Carousel* carousel = nullptr;
  Slider* scrollbar = nullptr;
  FakePointer pointer;
};

TEST_F(RoomSelectWidgetTest, RecordChangeShowsTheSuitableRoom) {
  struct Case {
    std::int64_t chips;
    int room;
    const char* prize;
    const char* fee;
  };
  // Minimums 100, 1000, 10000 and MULT 20: nothing suits 50 chips (the first room then).
  const Case cases[] = {
      {50, 0, "Ödül : 200", "Giriş : 100"},
      {150, 0, "Ödül : 200", "Giriş : 100"},
      {2500, 1, "Ödül : 2,000", "Giriş : 1,000"},
      {10001, 2, "Ödül : 20,000", "Giriş : 10,000"},
  };
  for (const Case& c : cases) {
    // Storing the record notifies nobody; the event posted next is what makes the widget look
    // again.
    SignIn(c.chips);
    EventBus::Instance().Post(UpdateUserModel());
    EXPECT_EQ(Prize(), c.prize) << c.chips;
    EXPECT_EQ(Fee(), c.fee) << c.chips;
    EXPECT_EQ(carousel->CurrentIndex(), c.room) << c.chips;
    // No frame has run since the event, so the target position jumps to the stop even though the
    // bar may still lag behind.
    EXPECT_FLOAT_EQ(carousel->ScrollPos(), carousel->Stops()[c.room]) << c.chips;
  }
}

TEST_F(RoomSelectWidgetTest, RefusedRoomGlidesBackToTheSuitableOne) {
  SignIn(2500);
  carousel->Next();
  // Two steps from room 0 reach room 2, whose minimum of 10000 is above the 2500 chips.
  carousel->Next();  // on the dearest room, too poor for it
  Settle();
  ASSERT_NEAR(scrollbar->value(), 1.0f, 1e-3);

  EventBus::Instance().Post(InsufficientChipEvent());
  EXPECT_EQ(Fee(), "Giriş : 1,000");
  Settle();
  EXPECT_NEAR(scrollbar->value(), 0.5f, 1e-3);
  // Once settled, the chosen picture is enlarged and the others shrunk; the limits are loose here,
  // and the drag test checks the exact sizes.
  EXPECT_GT(ChildScale(1), 1.0f);
  EXPECT_LT(ChildScale(0), 0.75f);

  // From room 1 back to room 0, where the ceiling is 100 * 20 = 2000 chips, less than the player's
  // 2500.
  carousel->Previous();  // on the cheapest room, too rich for it
  Settle();
  EventBus::Instance().Post(YouAreTooGoodPopupEvent());
  Settle();
  EXPECT_NEAR(scrollbar->value(), 0.5f, 1e-3);
  EXPECT_EQ(Prize(), "Ödül : 2,000");
}

TEST_F(RoomSelectWidgetTest, NextAndPreviousWrapAround) {
  carousel->SetFirstView(2);
  carousel->Next();
  EXPECT_EQ(carousel->CurrentIndex(), 0);
  EXPECT_EQ(Fee(), "Giriş : 100");
  carousel->Previous();
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  EXPECT_EQ(Fee(), "Giriş : 10,000");
  carousel->Previous();
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  EXPECT_FLOAT_EQ(carousel->ScrollPos(), 0.5f);
}

TEST_F(RoomSelectWidgetTest, DragSnapsToTheNearestRoomOnRelease) {
  pointer.held = true;
  scrollbar->SetValue(0.9f);
  RunFrames(1);
  // IsSelected gives an index, not a yes or no. It is still 0 while the pointer is held, although
  // the bar already stands nearest to room 2.
  EXPECT_EQ(carousel->IsSelected(), 0);
  EXPECT_FLOAT_EQ(carousel->ScrollPos(), 0.9f);

  pointer.held = false;
  Settle();
  // 0.9 lies 0.1 from the stop at 1 and 0.4 from the stop at 0.5, so room 2 wins.
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  EXPECT_EQ(carousel->IsSelected(), 2);
  EXPECT_NEAR(scrollbar->value(), 1.0f, 1e-3);
  EXPECT_NEAR(ChildScale(2), 1.05f, 1e-3);
  EXPECT_NEAR(ChildScale(0), 0.7f, 1e-3);
  EXPECT_EQ(Fee(), "Giriş : 10,000");
}

TEST_F(RoomSelectWidgetTest, EmptyCatalogueChangesNothing) {
  TableManager::Reset();
  // Set by hand before the moves and events below, so any of them that writes the text would show.
  widget->prize->text = "before";
  carousel->SetFirstView(1);
  SignIn(2500);
  EventBus::Instance().Post(UpdateUserModel());
  EventBus::Instance().Post(InsufficientChipEvent());
  EventBus::Instance().Post(YouAreTooGoodPopupEvent());
  // A direct call with an index that the empty catalogue does not hold must also leave the text
  // alone.
  widget->SetRoomNameAndFee(0);
  EXPECT_EQ(Prize(), "before");
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  EXPECT_FLOAT_EQ(carousel->ScrollPos(), 0.5f);
}

}  // namespace
