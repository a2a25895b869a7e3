// The assembled menu's buttons, every optional one shown at once (the ad button, the ad removal,
// the friends, wheel and daily-bonus buttons): no two of them overlap, so none covers another's
// label or takes its taps; and none of the menu's or the open tables' lies under the ad banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneAssembly.h"
#include "core/TableManager.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "support/AssembledScene.h"

namespace {

class MenuLayoutTest : public AssembledSceneTest {
 protected:
  void SetUp() override {
    Assemble(Login({"Çaylak-100-1000", "Amatör-1000-10000", "Usta-10000-100000"}));
    MainLoop::Instance().RunFor(1);
  }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(MenuLayoutTest, NoTwoMenuButtonsOverlapWithEveryOptionalButtonShown) {
  for (const char* path : {"Menu/AdButton", "Menu/RemoveAdButton", "Menu/FriendsButton", "Menu/WheelButton",
                           "Menu/DailyBonusButton", "Menu/SettingsButton"}) {
    GameObject* o = Scene::Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(true);
  }
  GameObject* menu = Scene::Find("Menu");
  ASSERT_NE(menu, nullptr);
  struct Shown {
    std::string path;
    Rect rect;
  };
  std::vector<Shown> buttons;
  for (Button* b : menu->GetComponentsInChildren<Button>()) {
    GameObject* o = b->gameObject();
    // The dialogs opened from the menu (create table, game selection) lie over it by design.
    if (!o->activeInHierarchy() || !o->rectTransform() || o->path().find("/CreateTable/") != std::string::npos ||
        o->path().find("/GameSelection/") != std::string::npos)
      continue;
    buttons.push_back({o->path(), o->rectTransform()->canvasRect()});
  }
  ASSERT_GE(buttons.size(), 10u);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(Overlap(buttons[i].rect, buttons[j].rect)) << buttons[i].path << " and " << buttons[j].path;
}

TEST_F(MenuLayoutTest, NoButtonOfTheMenuOrTheOpenTablesLiesUnderTheAdBanner) {
  GameObject* banner = Scene::Find("Ads/Banner");
  ASSERT_NE(banner, nullptr);
  Rect strip = banner->rectTransform()->canvasRect();
  for (const char* screen : {"Menu", "Lobby"}) {
    GameObject* root = Scene::Find(screen);
    ASSERT_NE(root, nullptr) << screen;
    root->SetActive(true);
    int checked = 0;
    for (Button* b : root->GetComponentsInChildren<Button>()) {
      GameObject* o = b->gameObject();
      if (!o->activeInHierarchy() || !o->rectTransform()) continue;
      ++checked;
      EXPECT_FALSE(Overlap(o->rectTransform()->canvasRect(), strip)) << o->path();
    }
    EXPECT_GT(checked, 5) << screen;
  }
}

}  // namespace
