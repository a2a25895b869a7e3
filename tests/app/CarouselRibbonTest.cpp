// The menu carousel's name ribbons in the assembled scene: the room in the middle shows its
// name, the neighbours at the window's edges show none, and a swipe hands the name over.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "CarouselRibbon.h"
#include "RoomPictures.h"
#include "SceneAssembly.h"
#include "core/TableManager.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "lobby/CarouselView.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "support/AssembledScene.h"

namespace {

class CarouselRibbonTest : public AssembledSceneTest {
 protected:
  void SetUp() override {
    Assemble(Login({"Çaylak-100-1000", "Amatör-1000-10000", "Usta-10000-100000"}));
    scene->roomPictures->Rebuild();
  }
  CarouselRibbon* Ribbon(int room) const { return scene->carouselView->images.at(room)->GetComponent<CarouselRibbon>(); }
};

TEST(CarouselRibbonOpacity, FullInTheMiddleAndGoneAtANeighboursPlace) {
  struct Case {
    float offset, opacity;
  };
  for (Case c : {Case{0, 1}, Case{-60, 1}, Case{260, 0.5f}, Case{-260, 0.5f}, Case{460, 0}, Case{670, 0}, Case{-5000, 0}})
    EXPECT_FLOAT_EQ(CarouselRibbon::Opacity(c.offset), c.opacity) << c.offset;
}

TEST_F(CarouselRibbonTest, OnlyTheRoomInTheMiddleShowsItsNameAndASwipeHandsItOver) {
  CarouselView* carousel = scene->carouselView;
  ASSERT_EQ(carousel->images.size(), 3u);
  MainLoop::Instance().RunFor(1);  // the menu settles on the room the player's chips suit
  carousel->GoToIndexSmooth(1);
  MainLoop::Instance().RunFor(1);
  ASSERT_EQ(carousel->current_index, 1);
  for (int room = 0; room < 3; ++room) {
    CarouselRibbon* ribbon = Ribbon(room);
    ASSERT_NE(ribbon, nullptr) << room;
    float wanted = room == 1 ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(ribbon->ribbon->color.a, wanted) << room;
    EXPECT_FLOAT_EQ(ribbon->name->color.a, wanted) << room;
  }
  EXPECT_EQ(Ribbon(1)->name->text, "Amatör");
  carousel->GoBack();
  MainLoop::Instance().RunFor(1);
  EXPECT_FLOAT_EQ(Ribbon(1)->name->color.a, 0.0f);
  EXPECT_FLOAT_EQ(Ribbon(0)->name->color.a, 1.0f);
  EXPECT_FLOAT_EQ(Ribbon(0)->ribbon->color.a, 1.0f);
}

}  // namespace
