#pragma once
// Builds the one scene of the game: every screen with its elements named as a player points at
// them, the 52 card templates, every manager with its links, and enables it all. It is the only
// place that knows how the screens are wired.
//
// Roots, back to front: "Table" (world: backgrounds, deck, capture areas, the cards under
// Table/MyHand, Table/OpponentHand, Table/Pile), then the canvases "Menu", "Lobby", "Table"
// (the table's plates, scores and buttons: a canvas of the same name as the world part, so
// Table/MyPoints and Table/MyHand/17 both read naturally), "Matchmaking", "GameEnd", "Intro",
// "Loading", "Popups"; and "Controllers" holding every manager. The world part of the table is
// shown exactly while its canvas is.
#include <memory>
#include <string>
#include <vector>

class GameObject;
#include "platform/audio/IAudioDevice.h"
class AudioSource;
class Button;
class NetworkManager;
class GameManager;
class CardManager;
class UIManager;
class PopupManager;
class AudioManager;
class IntroAreaManager;
class LoadingWidgetManager;
class MatchmakingManager;
class GameSelectionManager;
class TableAreaManager;
class CreateTableManager;
class CarouselView;
class MenuRoomDetail;
class RoomSelectWidget;
class Carousel;
class GameEndManager;
class LastChanceManager;
class ChatManager;
class ChatButton;
class TimerManager;
class FirstClosedCards;
class SoundButton;
class RoomPictures;
class TableNetwork;
class ScreensNetwork;
class LobbyNetwork;
class SendNotifPopup;
class ProfileManager;
class LeaderboardManager;
class ProfileAreaManager;
class FacebookManager;
class AdManager;
class OpenAddAdManager;
class MessageManager;
class MessageNetwork;
class PurchaseManager;
class PurchaseNetwork;
class SettingsPanelManager;
class SettingsManager;
class DailyBonusManager;
class CarkifelekManager;
class CarkifelekProfileManager;
class CampaignManager;
class FTManager;
class EconomyNetwork;
class FriendManager;
class FriendLinkOpener;

class SceneAssembly {
 public:
  // `audioDevice`: the sound output (the window's mixer); null: a silent recording device.
  explicit SceneAssembly(std::unique_ptr<IAudioDevice> audioDevice = nullptr);
  ~SceneAssembly();
  SceneAssembly(const SceneAssembly&) = delete;
  SceneAssembly& operator=(const SceneAssembly&) = delete;

  // Builds and enables the scene. Call once, after the data folder and the settings are set;
  // the managers start at the next frame. Scene::Reset before this object goes.
  void Build();

  IAudioDevice& audioDevice() const { return *_audioDevice; }
  // Where the app adds its own controllers (the automation driver, autoplay).
  GameObject* controllers() const { return _controllers; }

  // --- the managers, for the app, the window and tests ----------------------------------------
  NetworkManager* nm = nullptr;
  GameManager* gm = nullptr;
  CardManager* cm = nullptr;
  UIManager* um = nullptr;
  PopupManager* pm = nullptr;
  AudioManager* am = nullptr;
  IntroAreaManager* intro = nullptr;
  LoadingWidgetManager* loading = nullptr;
  MatchmakingManager* matchmaking = nullptr;
  GameSelectionManager* gameSelection = nullptr;
  TableAreaManager* tableArea = nullptr;
  CreateTableManager* createTable = nullptr;
  CarouselView* carouselView = nullptr;
  MenuRoomDetail* menuRoomDetail = nullptr;
  RoomSelectWidget* roomSelect = nullptr;
  Carousel* carousel = nullptr;
  GameEndManager* gameEnd = nullptr;
  LastChanceManager* lastChance = nullptr;
  ChatManager* chat = nullptr;
  ChatButton* chatButton = nullptr;
  TimerManager* myTimer = nullptr;
  TimerManager* opponentTimer = nullptr;
  FirstClosedCards* firstClosedCards = nullptr;
  SoundButton* soundButton = nullptr;
  RoomPictures* roomPictures = nullptr;
  SendNotifPopup* sendNotifPopup = nullptr;
  ProfileManager* profile = nullptr;
  LeaderboardManager* leaderboard = nullptr;
  ProfileAreaManager* profileArea = nullptr;
  FacebookManager* facebook = nullptr;
  AdManager* adManager = nullptr;
  OpenAddAdManager* openAdManager = nullptr;
  MessageManager* messages = nullptr;
  PurchaseManager* purchases = nullptr;
  SettingsPanelManager* settingsPanel = nullptr;
  SettingsManager* tableSettings = nullptr;
  DailyBonusManager* dailyBonus = nullptr;
  CarkifelekManager* carkifelek = nullptr;
  CarkifelekProfileManager* carkifelekProfile = nullptr;
  CampaignManager* campaign = nullptr;
  FTManager* ftm = nullptr;
  FriendManager* fm = nullptr;
  FriendLinkOpener* friendLinks = nullptr;

 private:
  // One per screen (MenuScreen.cpp, LobbyScreen.cpp, TableScreen.cpp, PopupScreens.cpp, …).
  void BuildControllers();
  void BuildMenu();
  void BuildLobby();
  void BuildMatchmaking();
  void BuildTableWorld();
  void BuildTable();
  void BuildGameEnd();
  void BuildIntroAndLoading();
  void BuildPopups();
  // ProfileScreen.cpp: the profile and leaderboard screens, the menu's buttons for them and the
  // social sign-in, with their managers' links.
  void BuildProfileAndLeaderboard();
  void BuildAds();  // AdScreens.cpp
  void LinkAds();
  void BuildStore();         // StoreScreen.cpp
  void BuildStoreDialog();   // StoreScreen.cpp
  void BuildSettingsPanel(); // SettingsScreen.cpp
  void BuildFriends();  // FriendsScreen.cpp
  void LinkManagers();
  void BuildInvitations();  // InviteScreen.cpp
  void BuildMessages();  // MessageScreens.cpp
  // EconomyScreens.cpp: the daily bonus, the prize wheel, campaigns and the first run.
  void CreateEconomyManagers();
  void BuildEconomy();
  void LinkEconomy();
  GameObject* Template(const std::string& name);

  std::unique_ptr<IAudioDevice> _audioDevice;
  std::unique_ptr<AudioSource> _effects;
  std::unique_ptr<AudioSource> _music;
  std::unique_ptr<TableNetwork> _tableNetwork;
  std::unique_ptr<ScreensNetwork> _screensNetwork;
  std::unique_ptr<LobbyNetwork> _lobbyNetwork;
  std::unique_ptr<MessageNetwork> _messageNetwork;
  std::unique_ptr<PurchaseNetwork> _purchaseNetwork;
  std::unique_ptr<EconomyNetwork> _economyNetwork;
  // Prefabs outside the scene: the 52 cards and the popup views.
  std::vector<std::unique_ptr<GameObject>> _templates;

  GameObject* _controllers = nullptr;
  GameObject* _tableWorld = nullptr;
  std::vector<GameObject*> _screens;  // every canvas, with whether it starts shown
  std::vector<bool> _screensShown;

  // Elements the builders hand to LinkManagers.
  GameObject* _menu = nullptr;
  GameObject* _lobby = nullptr;
  GameObject* _table = nullptr;
  GameObject* _gameEndRoot = nullptr;
  GameObject* _popupsRoot = nullptr;
};
