// The settings panel (the four switches, the privacy policy, the problem-report form), the
// menu's settings button, and the table's slide-down menu at the top right (settings, leave).
#include "SceneAssembly.h"
#include "Ui.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "screens/PopupManager.h"
#include "screens/SettingsManager.h"
#include "screens/SettingsPanelManager.h"
#include "screens/ToggleController.h"
#include "screens/UIManager.h"

using namespace Ui;

namespace {

// Builds one captioned row whose state is shown by two buttons, one for on and one for off, and
// gives both to the row's ToggleController. The caller stores the returned controller in the
// settings panel.
ToggleController* Switch(const std::string& name, GameObject* parent, float y, const std::string& caption) {
  GameObject* row = Element(name, parent, 0, y, 800, 130);
  Label("Caption", row, -160, 0, 480, 90, caption, kBody)->alignment = TextAlignment::MiddleLeft;
  auto* toggle = row->AddComponent<ToggleController>();
  toggle->OpenButton = MakeButton("On", row, 270, 0, 240, 100, "AÇIK", kButton, kCaption);
  // Has the same position and size as the On button, so the two must not be visible together.
  toggle->CloseButton = MakeButton("Off", row, 270, 0, 240, 100, "KAPALI", kButtonDark, kCaption);
  // Leaves the row showing On until something changes the toggle's state.
  toggle->CloseButton->gameObject()->SetActive(false);
  return toggle;
}

}  // namespace

// Needs BuildControllers, BuildMenu and BuildTable to have run: it reads pm and um, and hangs
// buttons under _menu and _table.
void SceneAssembly::BuildSettingsPanel() {
  // Lives under the inactive controllers root rather than on the panel, so it does not wake before
  // the fields below are filled.
  settingsPanel = GameObject::Create("SettingsPanelManager", _controllers)->AddComponent<SettingsPanelManager>();
  GameObject* root = Screen("Settings", false);
  _screens.push_back(root);
  // The canvas itself starts active; the panel stays out of sight because its Area child is
  // switched off below.
  _screensShown.push_back(true);
  GameObject* area = Fill("Area", root);
  settingsPanel->area = area;
  settingsPanel->pm = pm;
  Panel("Shade", area, 0, 0, 1080, 1920, kShade);
  Box("Box", area, 0, 0, 940, 1360);
  Label("Title", area, 0, 590, 700, 100, "AYARLAR", kTitle, kGold)->bold = true;
  Icon("Icon", area, -230, 590, 76, "settings");
  settingsPanel->closeButton = MakeButton("Close", area, 390, 590, 100, 100, "X", kButtonDark);
  // The rows are 130 high and set 150 apart (420, 270, 120, -30), which leaves a gap of 20 between
  // neighbours; a fifth row would need the buttons below moved down.
  settingsPanel->soundToggle = Switch("Sound", area, 420, "SES");
  settingsPanel->chatToggle = Switch("Chat", area, 270, "SOHBET");
  settingsPanel->friendToggle = Switch("FriendInvite", area, 120, "ARKADAŞLIK İSTEKLERİ");
  settingsPanel->gameToggle = Switch("GameInvite", area, -30, "OYUN DAVETLERİ");
  settingsPanel->feedbackButton = MakeButton("Feedback", area, 0, -210, 700, 120, "ÖNERİ / SORUN BİLDİR", kButton, kBody);
  settingsPanel->privacyPolicyButton =
      MakeButton("PrivacyPolicy", area, 0, -360, 700, 110, "GİZLİLİK POLİTİKASI", kButtonDark, kCaption);
  // ForLobby and ForGame take the same spot, one with the version text and the other with the way
  // back to the table, so only one should be active at a time.
  GameObject* lobby = Element("ForLobby", area, 0, -520, 800, 100);
  Label("Version", lobby, 0, 0, 800, 60, "Zarvento Pişti · sürüm 124", kSmall, kMuted);
  GameObject* game = Element("ForGame", area, 0, -520, 800, 100);
  MakeButton("BackToTable", game, 0, 0, 460, 100, "MASAYA DÖN", kButtonDark, kCaption)
      ->onClick.AddListener([this] { settingsPanel->Hide(); });
  settingsPanel->forLobby = lobby;
  settingsPanel->forGame = game;
  // The administrators' notification sender: shown to an administrator account only; its button
  // opens the sender popup (built with the invitations, Popups/SendNotif).
  GameObject* admin = Element("AdminArea", area, 0, -600, 800, 100);
  settingsPanel->adminArea = admin;
  settingsPanel->sendNotification =
      MakeButton("SendNotification", admin, 0, 0, 480, 90, "BİLDİRİM GÖNDER", kButtonDark, kCaption);
  // Hides the shade, box and controls in one go, since all of them are children of Area.
  area->SetActive(false);
  um->settingsPanel = settingsPanel;

  // The menu's settings button: on the left, under the prize wheel's (the friends button holds
  // the top corner).
  Button* menuSettings = MakeButton("SettingsButton", _menu, -435, -262, 150, 110, "", kButtonDark);
  Icon("Icon", menuSettings->gameObject(), 0, 0, 70, "settings");
  // Passes true from the menu, whereas the table's button further down passes false, so the panel
  // can tell where it was opened.
  menuSettings->onClick.AddListener([this] { um->ShowSettingsPanel(true); });

  // The table's menu at the top right: it slides down from above the screen.
  GameObject* holder = Element("SettingsMenuHolder", _table, 0, 0, 1080, 1920);
  tableSettings = holder->AddComponent<SettingsManager>();
  // Sits directly under the table and not inside the sliding menu, so it stays in place while the
  // menu is out of view.
  Button* toggle = MakeButton("SettingsToggle", _table, 445, 690, 170, 100, "", kButtonDark);
  Icon("Icon", toggle->gameObject(), 0, 0, 64, "settings");
  tableSettings->toggle = toggle;
  // Starts at the manager's own hidden height, so the first slide begins from the position the
  // manager expects. The box and buttons are children of this element and move with it.
  GameObject* menu = Element("SettingsMenu", holder, 0, SettingsManager::kHiddenY, 1080, 1920);
  tableSettings->area = menu;
  Box("Box", menu, 300, 610, 460, 560);
  // The three buttons are 120 high and 160 apart (790, 630, 470), leaving 40 between them inside
  // the 560-high box.
  tableSettings->settings = MakeButton("Settings", menu, 300, 790, 400, 120, "AYARLAR", kButton, kCaption);
  tableSettings->settings->onClick.AddListener([this] { um->ShowSettingsPanel(false); });
  tableSettings->leave = MakeButton("Leave", menu, 300, 630, 400, 120, "MASADAN AYRIL", kButtonDark, kCaption);
  // Opens the popup manager's leave area instead of leaving the game directly from this tap.
  tableSettings->leave->onClick.AddListener([this] { pm->ShowLeaveGameArea(); });
  // Unlike the two buttons above, it gets no listener here; it is only handed to the
  // SettingsManager, as the toggle is.
  tableSettings->close = MakeButton("Close", menu, 300, 470, 400, 120, "KAPAT", kButtonDark, kCaption);
}
