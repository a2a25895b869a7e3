#include "lobby/CarouselView.h"

#include <functional>

#include "core/events/InsufficientChipEvent.h"
#include "core/events/UpdateUserModel.h"
#include "lobby/LobbyFixture.h"
#include "lobby/MenuRoomDetail.h"
#include "platform/scene/RectTransform.h"

namespace {

constexpr float kWidth = 600;
constexpr float kPitch = kWidth + 30;

// Four room pictures in a 600-wide frame, 30 apart.
class CarouselViewTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    LoadRooms({"A-100-1000", "B-1000-5000", "C-10000-50000", "D-100000-500000"});
    GameObject* menu = GameObject::Create("Menu");
    detail = menu->AddComponent<MenuRoomDetail>();
    detail->prize = TextOn("Prize", menu);
    detail->fee = TextOn("Fee", menu);
    window = GameObject::Create("Window", menu);
    window->AddComponent<RectTransform>()->sizeDelta = {kWidth, 400};
    GameObject* strip = GameObject::Create("Strip", window);
    view = menu->AddComponent<CarouselView>();
    view->_menuRoomDetail = detail;
    view->view_window = window;
    view->pointer = &pointer;
    for (int i = 0; i < 4; ++i) {
      GameObject* image = GameObject::Create("Room" + std::to_string(i), strip);
      image->transform().SetLocalPosition({0, 50, 0});
      view->images.push_back(image);
    }
    RunFrames(1);  // Start: room 2, straight away
  }

  // Presses, drags by dx over a few frames of `frame` seconds and lets go; then lets the glide finish.
  void Drag(float dx, float frame = MainLoop::kFrameSeconds) {
    pointer.position = {500, 900};
    pointer.held = pointer.pressed = true;
    MainLoop::Instance().RunFrame(frame);
    pointer.pressed = false;
    for (int step = 1; step <= 4; ++step) {
      pointer.position.x = 500 + dx * step / 4;
      MainLoop::Instance().RunFrame(frame);
    }
    pointer.held = false;
    MainLoop::Instance().RunFor(1, frame);
  }

  float ImageX(int i) const { return view->images[i]->transform().localPosition().x; }
  // How far picture i stands from the centre of the visible frame, across the screen.
  float OffCentre(int i) const {
    return view->images[i]->transform().position().x - window->rectTransform()->canvasRect().center().x;
  }

  CarouselView* view = nullptr;
  MenuRoomDetail* detail = nullptr;
  GameObject* window = nullptr;
  FakePointer pointer;
};

TEST_F(CarouselViewTest, StartsOnTheThirdRoomWithEveryPicturePlaced) {
  EXPECT_FLOAT_EQ(view->image_width, kWidth);
  EXPECT_EQ(view->current_index, 2);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ImageX(i), kPitch * (i - 2)) << i;
  EXPECT_EQ(detail->fee->text, "Giriş : 10,000");
  EXPECT_EQ(detail->prize->text, "Ödül : 20,000");
  RunFor(2);
  // The current picture grows and settles on the line; the others shrink.
  EXPECT_NEAR(view->images[2]->transform().localScale().x, 1.05f, 1e-3);
  EXPECT_NEAR(view->images[0]->transform().localScale().x, 0.7f, 1e-3);
  EXPECT_NEAR(view->images[2]->transform().localPosition().y, 0, 1e-3);
}

TEST_F(CarouselViewTest, SwipeMovesOneRoomAndAShortDragNever) {
  struct Case {
    int from;
    float dx;
    int to;
  };
  const Case cases[] = {
      {2, -29, 2}, {2, 29, 2}, {2, -29.9f, 2},  // under the threshold: back where it was
      {2, -31, 3}, {2, 31, 1}, {2, -400, 3},    // past it: one room, however far
      {0, 200, 0}, {3, -200, 3},                // no further than the first or last
  };
  for (const Case& c : cases) {
    view->GoToIndex(c.from);
    Drag(c.dx);
    EXPECT_EQ(view->current_index, c.to) << c.from << " " << c.dx;
    EXPECT_NEAR(ImageX(c.to), 0, 0.5f) << c.from << " " << c.dx;
    EXPECT_FLOAT_EQ(view->dragAmount, 0) << c.from << " " << c.dx;
  }
}

TEST_F(CarouselViewTest, SwipeWritesTheNewRoomsTexts) {
  Drag(-100);
  EXPECT_EQ(detail->fee->text, "Giriş : 100,000");
  Drag(60);
  Drag(60);
  EXPECT_EQ(view->current_index, 1);
  EXPECT_EQ(detail->fee->text, "Giriş : 1,000");
}

TEST_F(CarouselViewTest, ButtonsWrapAroundAndGlide) {
  view->GoToIndex(3);
  view->GoNext();
  EXPECT_EQ(view->current_index, 0);
  EXPECT_EQ(detail->fee->text, "Giriş : 100");
  RunFor(0.5);
  EXPECT_NEAR(ImageX(0), 0, 0.5f);
  view->GoBack();
  EXPECT_EQ(view->current_index, 3);
  RunFor(0.5);
  EXPECT_NEAR(ImageX(3), 0, 0.5f);
}

// Every way of moving leaves the current room resting on the centre of the frame, its neighbours
// one picture and gap to either side, whatever the frame time: the window runs its clock six
// times faster than the wall, so its frames are a tenth of a second and a slow one far longer.
TEST_F(CarouselViewTest, EveryMoveRestsTheCurrentRoomOnTheFrameCentre) {
  struct Move {
    const char* name;
    std::function<void(int index, float frame)> to;
  };
  const Move moves[] = {
      {"glide", [this](int index, float) { view->GoToIndex((index + 2) % 4); view->GoToIndexSmooth(index); }},
      {"next", [this](int index, float) { view->GoToIndex((index + 3) % 4); view->GoNext(); }},
      {"back", [this](int index, float) { view->GoToIndex((index + 1) % 4); view->GoBack(); }},
      {"swipe",
       [this](int index, float frame) {
         // From the right-hand neighbour a drag to the right, from the left-hand one to the left.
         view->GoToIndex(index < 3 ? index + 1 : index - 1);
         Drag(index < 3 ? 100 : -100, frame);
       }},
      {"chips",
       [this](int index, float) {
         // Five times a room's minimum suits that room and no other.
         static constexpr std::int64_t kMinimum[] = {100, 1000, 10000, 100000};
         view->GoToIndex((index + 2) % 4);
         SignIn(kMinimum[index] * 5);
         EventBus::Instance().Post(UpdateUserModel());
       }},
  };
  const float frames[] = {MainLoop::kFrameSeconds, 0.1f, 0.2f, 0.25f, 0.5f, 1.5f};
  for (const Move& move : moves) {
    for (float frame : frames) {
      for (int index = 0; index < 4; ++index) {
        move.to(index, frame);
        MainLoop::Instance().RunFor(1, frame);
        ASSERT_EQ(view->current_index, index) << move.name << " " << frame;
        for (int i = 0; i < 4; ++i)
          EXPECT_NEAR(OffCentre(i), kPitch * (i - index), 0.5f) << move.name << " frame " << frame << " to " << index
                                                                 << " picture " << i;
      }
    }
  }
}

TEST_F(CarouselViewTest, RecordChangeAndRefusalGoToTheSuitableRoom) {
  SignIn(2500);
  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_EQ(view->current_index, 1);
  EXPECT_EQ(detail->fee->text, "Giriş : 1,000");
  view->GoToIndex(3);
  EventBus::Instance().Post(InsufficientChipEvent());
  EXPECT_EQ(view->current_index, 1);
  RunFor(0.5);
  EXPECT_NEAR(ImageX(1), 0, 0.5f);
}

TEST_F(CarouselViewTest, EmptyCatalogueLeavesTheTextsAlone) {
  TableManager::Reset();
  detail->fee->text = "before";
  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_EQ(view->current_index, 0);
  view->GoNext();
  Drag(-100);
  EXPECT_EQ(detail->fee->text, "before");
}

}  // namespace
