// The settings panel's four switches (stored on the device, on by default), its two variants,
// its links, and the table's slide-down menu.
#include "core/events/UpdateSoundSettingsEvent.h"
#include "core/utils/Constants.h"
#include "platform/services/LocalBrowser.h"
#include "platform/services/PlatformServices.h"
#include "screens/ScreensFixture.h"
#include "screens/SettingsManager.h"
#include "screens/SettingsPanelManager.h"
#include "screens/ToggleController.h"

using Utils::Constants;

namespace {

using screens_test::ScreensFixture;

// Builds a settings panel by hand for each test and records the sound events it causes. The bus
// handler has to be public, because its address is passed to Subscribe from the test classes
// derived from this one.
class SettingsPanelTest : public ScreensFixture {
 public:
  void OnSound(const Events::UpdateSoundSettingsEvent& e) { sounds.push_back(e.IsSoundOpen()); }

 protected:
  // Leaves the bus while this object still exists; a subscription that outlived the test would
  // point at a destroyed fixture.
  void TearDown() override {
    EventBus::Instance().UnsubscribeAll(this);
    ScreensFixture::TearDown();
  }
  // Both looks start active, so a switch that has not yet applied its stored value counts as
  // neither on nor off in ShowsOn's terms.
  ToggleController* Switch(const std::string& name, GameObject* parent) {
    GameObject* row = Object(name, parent);
    auto* toggle = row->AddComponent<ToggleController>();
    toggle->OpenButton = ButtonOn("On", row);
    toggle->CloseButton = ButtonOn("Off", row);
    return toggle;
  }
  // The root is active but its area is hidden, as before a player opens the settings. The single
  // frame at the end lets the panel start, which is enough for the switches to take their stored
  // looks although the area is still hidden.
  SettingsPanelManager* Panel() {
    GameObject* root = Object("Settings");
    auto* panel = root->AddComponent<SettingsPanelManager>();
    panel->area = Object("Area", root, false);
    panel->forLobby = Object("ForLobby", panel->area);
    panel->forGame = Object("ForGame", panel->area);
    panel->soundToggle = Switch("Sound", panel->area);
    panel->chatToggle = Switch("Chat", panel->area);
    panel->friendToggle = Switch("Friend", panel->area);
    panel->gameToggle = Switch("Game", panel->area);
    panel->adminArea = Object("Admin", panel->area);
    panel->sendNotification = ButtonOn("SendNotification", panel->adminArea);
    // Has no parent, so its activeSelf alone says whether the sender was opened, whatever the
    // panel's own area does.
    panel->sendNotifArea = Object("SendNotif", nullptr, false);
    panel->privacyPolicyButton = ButtonOn("Privacy", panel->area);
    Frames();
    return panel;
  }
  // Both halves are needed: the "on" button visible and the "off" button hidden. activeSelf
  // ignores hidden parents, so this also works before the area is shown.
  static bool ShowsOn(ToggleController* toggle) {
    return toggle->OpenButton->gameObject()->activeSelf() && !toggle->CloseButton->gameObject()->activeSelf();
  }
  std::vector<bool> sounds;
};

}  // namespace

TEST_F(SettingsPanelTest, AFreshInstallShowsEverySwitchOnAndATapStoresTheSwitch) {
  // Subscribed before the panel is built, otherwise the event sent at the start would be missed.
  // The cast gives Subscribe the class that declares OnSound instead of the derived test class.
  EventBus::Instance().Subscribe(static_cast<SettingsPanelTest*>(this), &SettingsPanelTest::OnSound);
  SettingsPanelManager* panel = Panel();
  for (ToggleController* t : {panel->soundToggle, panel->chatToggle, panel->friendToggle, panel->gameToggle})
    EXPECT_TRUE(ShowsOn(t));
  // The admin area was created active and nobody is signed in, so false here means that the panel
  // hid it.
  EXPECT_FALSE(panel->adminArea->activeSelf());
  const struct {
    ToggleController* toggle;
    const char* key;
  } cases[] = {{panel->soundToggle, Constants::SOUND_KEY},
               {panel->chatToggle, Constants::CHAT_KEY},
               {panel->friendToggle, Constants::FRIEND_INVITE_KEY},
               {panel->gameToggle, Constants::GAME_INVITE_KEY}};
  panel->area->SetActive(true);
  Frames();  // the switches start when the panel is first shown
  // Each switch goes off and on again, so both stored values are seen. The sound list checked
  // below also shows that the chat, friend and game switches send no sound event.
  for (const auto& c : cases) {
    c.toggle->OpenButton->onClick.Invoke();  // the "on" look is tapped: off
    EXPECT_EQ(PlayerPrefs::GetString(c.key), Constants::SWITCH_OFF) << c.key;
    EXPECT_FALSE(ShowsOn(c.toggle)) << c.key;
    c.toggle->CloseButton->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetString(c.key), Constants::SWITCH_ON) << c.key;
  }
  EXPECT_EQ(sounds, (std::vector<bool>{true, false, true})) << "the start's state, then each sound switch";
}

TEST_F(SettingsPanelTest, StoredSwitchesAreShownAsStoredAndTheVariantFollowsWhereItOpens) {
  // Stored before the panel exists, because the looks are read when it starts. Sound and friend
  // have no stored value here and therefore fall back to on.
  PlayerPrefs::SetString(Constants::CHAT_KEY, Constants::SWITCH_OFF);
  PlayerPrefs::SetString(Constants::GAME_INVITE_KEY, Constants::SWITCH_OFF);
  SettingsPanelManager* panel = Panel();
  EXPECT_TRUE(ShowsOn(panel->soundToggle));
  EXPECT_FALSE(ShowsOn(panel->chatToggle));
  EXPECT_FALSE(panel->IsChatOpen());
  EXPECT_TRUE(ShowsOn(panel->friendToggle));
  EXPECT_FALSE(ShowsOn(panel->gameToggle));

  panel->Show(true);
  EXPECT_TRUE(panel->area->activeSelf());
  EXPECT_TRUE(panel->forLobby->activeSelf());
  EXPECT_FALSE(panel->forGame->activeSelf());
  panel->Show(false);
  EXPECT_FALSE(panel->forLobby->activeSelf());
  EXPECT_TRUE(panel->forGame->activeSelf());
  // With this flag set neither variant is shown, even though Show(true) would otherwise pick the
  // lobby one.
  UserModelManager::SetIsWhat(true);
  panel->Show(true);
  EXPECT_FALSE(panel->forLobby->activeSelf());
  EXPECT_FALSE(panel->forGame->activeSelf());
  panel->Hide();
  EXPECT_FALSE(panel->area->activeSelf());
}

TEST_F(SettingsPanelTest, ThePrivacyLinkOpensThePageOfTheGamesSite) {
  auto browser = std::make_unique<LocalBrowser>();
  // The raw pointer is taken before ownership moves to PlatformServices, and is used only until
  // the Reset at the end.
  LocalBrowser* seen = browser.get();
  PlatformServices::SetBrowser(std::move(browser));
  SettingsPanelManager* panel = Panel();
  panel->privacyPolicyButton->onClick.Invoke();
  ASSERT_EQ(seen->Opened().size(), 1u);
  EXPECT_EQ(seen->Opened()[0], SettingsPanelManager::PrivacyPolicyURL());
  EXPECT_NE(seen->Opened()[0].find("/site/privacy-policy.html"), std::string::npos);
  PlatformServices::Reset();
}

TEST_F(SettingsPanelTest, TheTableMenuSlidesDownAndBackUp) {
  GameObject* root = Object("Table");
  auto* menu = root->AddComponent<SettingsManager>();
  menu->toggle = ButtonOn("Toggle", root);
  menu->area = Object("Menu", root);
  // The menu starts at its hidden height. The slide ends at y 0, while the toggle shrinks to scale
  // 0.
  menu->area->transform().SetLocalPosition({0, SettingsManager::kHiddenY, 0});
  menu->close = ButtonOn("Close", menu->area);
  menu->leave = ButtonOn("Leave", menu->area);
  menu->settings = ButtonOn("Settings", menu->area);
  Frames();
  menu->toggle->onClick.Invoke();
  MainLoop::Instance().RunFor(0.6);
  EXPECT_FLOAT_EQ(menu->area->transform().localPosition().y, 0);
  EXPECT_FLOAT_EQ(menu->toggle->gameObject()->transform().localScale().x, 0);
  // All three buttons must close the menu, so it is opened again before each one. Each 0.6 second
  // run lets the slide finish before the position is read.
  for (Button* closer : {menu->close, menu->leave, menu->settings}) {
    menu->Show();
    MainLoop::Instance().RunFor(0.6);
    closer->onClick.Invoke();
    MainLoop::Instance().RunFor(0.6);
    EXPECT_FLOAT_EQ(menu->area->transform().localPosition().y, SettingsManager::kHiddenY);
    EXPECT_FLOAT_EQ(menu->toggle->gameObject()->transform().localScale().x, 1);
  }
}

TEST_F(SettingsPanelTest, OnlyAnAdministratorAccountIsOfferedTheNotificationSender) {
  // The sender's button opens `sendNotifArea`; an account the login data does not name as an
  // administrator sees neither, also when the button is pressed by other means.
  const struct {
    const char* who;
    nlohmann::json userValue;
    bool admin;
  } cases[] = {{"administrator", {{"is_buyer", false}, {"is_admin", true}}, true},
               {"player", {{"is_buyer", false}, {"is_admin", false}}, false},
               {"older server without the flag", {{"is_buyer", false}}, false}};
  for (const auto& c : cases) {
    // The account is set before the panel is built, so that the panel's start already sees this
    // case's flag.
    UserModelManager::SetUserModel(UserModel::FromLoginData({{"user_data", nlohmann::json::object()}, {"user_value", c.userValue}}));
    SettingsPanelManager* panel = Panel();
    panel->Show(true);
    Frames();  // the panel starts when first shown
    // Shown a second time after the start, so the admin area has to be right once both the start
    // and a later Show have run.
    panel->Show(true);
    EXPECT_EQ(panel->adminArea->activeInHierarchy(), c.admin) << c.who;
    // Invoked directly, even when the button is hidden: for a non-administrator the handler itself
    // must refuse, not just the hidden area.
    panel->sendNotification->onClick.Invoke();
    EXPECT_EQ(panel->sendNotifArea->activeSelf(), c.admin) << c.who;
    panel->Hide();
    panel->Show(false);  // at the table too
    EXPECT_EQ(panel->adminArea->activeInHierarchy(), c.admin) << c.who;
  }
}
