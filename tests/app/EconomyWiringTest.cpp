// The economy's parts in the assembled scene: a granted daily bonus is presented on the wheel
// (not as the catalogue's plain popup), the menu's wheel button opens the prize wheel, and the
// connection's daily-bonus, first-run and campaign links are set.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "SceneAssembly.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/UpdateUserModel.h"
#include "economy/CampaignManager.h"
#include "economy/DailyBonusManager.h"
#include "economy/FTManager.h"
#include "core/TableManager.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "screens/PopupManager.h"
#include "support/AssembledScene.h"

namespace {

class EconomyWiringTest : public AssembledSceneTest {
 protected:
  void SetUp() override {
    Assemble(Login({"Çaylak-100-1000", "Usta-1000-5000"}, {{"daily_bonus", 400}, {"prizes", "1-2-3"}},
                   {{"next_daily", 86400}}));
  }
};

TEST_F(EconomyWiringTest, GrantedBonusIsPresentedOnTheWheelAndTheWheelButtonOpensThePrizeWheel) {
  EXPECT_EQ(scene->nm->dbm, scene->dailyBonus);
  EXPECT_EQ(scene->nm->ftm, scene->ftm);
  EXPECT_EQ(scene->nm->cm, scene->campaign);
  EXPECT_EQ(scene->pm->cm, scene->campaign);

  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_TRUE(Shown("DailyBonus"));
  EXPECT_TRUE(scene->pm->popupList.empty()) << "the wheel claimed the bonus before the plain popup";
  EXPECT_EQ(Scene::Find("DailyBonus/Circle/PrizeArea/Prize")->GetComponent<Text>()->text, "400");

  EXPECT_FALSE(Shown("Carkifelek"));
  ASSERT_TRUE(Scene::Find("Menu/WheelButton")->GetComponent<Button>()->Click());
  EXPECT_TRUE(Shown("Carkifelek"));
  EXPECT_EQ(Scene::Find("Carkifelek/Stake/Fee")->GetComponent<Text>()->text, "100");
}

}  // namespace
