/*
 * Assembles the whole scene in one pass: controllers first, then the screens, then the links
 * between them, and only then activation. Builders leave their results in the members, and the
 * linking steps read those members, so a step must come after the ones that fill what it reads.
 * Managers talk to the server through small adapter objects owned here, while the managers
 * themselves are components of scene objects and are held as plain pointers.
 */
#include "SceneAssembly.h"

#include <filesystem>

#include "ActiveFollower.h"
#include "LobbyNetwork.h"
#include "MessageNetwork.h"
#include "PurchaseNetwork.h"
#include "EconomyNetwork.h"
#include "RoomPictures.h"
#include "ScreensNetwork.h"
#include "TableNetwork.h"
#include "lobby/CreateTableManager.h"
#include "lobby/GameSelectionManager.h"
#include "lobby/MatchmakingManager.h"
#include "lobby/TableAreaManager.h"
#include "net/NetworkManager.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/settings/Application.h"
#include "screens/AudioManager.h"
#include "screens/IntroAreaManager.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "table/Card.h"
#include "table/CardManager.h"
#include "table/ChatManager.h"
#include "table/GameEndManager.h"
#include "table/GameManager.h"
#include "table/TimerManager.h"
#include "table/LastChanceManager.h"
#include "social/FriendLinkOpener.h"
#include "social/FriendManager.h"
#include "social/MessageManager.h"
#include "social/ProfileManager.h"
#include "economy/FTManager.h"
#include "core/UserModelManager.h"

namespace {

constexpr const char* kCardBack = "Cards/back";

// Puts each manager on its own named object under the controllers root. While that root is
// inactive the component does not wake, so its links can still be set.
template <class T>
T* Manager(GameObject* controllers, const std::string& name) {
  return GameObject::Create(name, controllers)->AddComponent<T>();
}

}  // namespace

// A null device is replaced at once, so audioDevice() can dereference the pointer without a check.
SceneAssembly::SceneAssembly(std::unique_ptr<IAudioDevice> audioDevice) : _audioDevice(std::move(audioDevice)) {
  if (!_audioDevice) _audioDevice = std::make_unique<RecordingAudioDevice>();
}

// Defined here, where the adapter and audio types are complete; the header only forward-declares
// them, and unique_ptr needs the full type to delete.
SceneAssembly::~SceneAssembly() = default;

// The assembly keeps ownership and the caller gets a plain pointer. It stays valid as the vector
// grows, because only the unique_ptrs move and not the objects.
GameObject* SceneAssembly::Template(const std::string& name) {
  _templates.push_back(GameObject::CreateTemplate(name));
  return _templates.back().get();
}

void SceneAssembly::Build() {
  DownloadImageManager::SetCacheFolder((std::filesystem::path(Application::PersistentDataPath()) / "ImageCache").string());
  // Registers a size for the card back only when no such sprite is known, so an existing one keeps
  // its own dimensions.
  if (!Resources::HasSprite(kCardBack)) Resources::RegisterSprite(kCardBack, 250, 350);

  // Everything is built inactive, so that no behaviour wakes before its links are set.
  BuildControllers();
  // Later builders lean on earlier ones: the settings panel, for one, puts its buttons under _menu
  // and _table, so the menu and table must already exist.
  BuildTableWorld();
  BuildMenu();
  BuildLobby();
  BuildTable();
  BuildMatchmaking();
  BuildGameEnd();
  BuildProfileAndLeaderboard();
  BuildStore();
  BuildSettingsPanel();
  BuildEconomy();
  BuildFriends();
  BuildIntroAndLoading();
  BuildPopups();
  BuildAds();
  BuildStoreDialog();
  // Must follow the builders above: it dereferences gameEnd unchecked and copies pointers such as
  // loading and myTimer as they stand, so anything built later would be handed on as null.
  LinkManagers();
  BuildMessages();
  BuildInvitations();
  // After every other link: it hands on the store's and the ad manager's.
  LinkEconomy();

  // The managers subscribe first (the room pictures before the carousels that use them), then
  // the screens wake as they start: shown or hidden.
  _controllers->SetActive(true);
  // The two lists run in parallel: every push to _screens needs a matching push to _screensShown,
  // or the flags shift to the wrong screens.
  for (size_t i = 0; i < _screens.size(); ++i) _screens[i]->SetActive(_screensShown[i]);
}

void SceneAssembly::BuildControllers() {
  _controllers = GameObject::Create("Controllers");
  // Switched off before any child is added; Build turns it on once all links are made.
  _controllers->SetActive(false);
  // The catalogue-driven pictures come first: their handler runs before the carousels'.
  roomPictures = Manager<RoomPictures>(_controllers, "RoomPictures");
  CreateEconomyManagers();
  nm = Manager<NetworkManager>(_controllers, "NetworkManager");
  um = Manager<UIManager>(_controllers, "UIManager");
  pm = Manager<PopupManager>(_controllers, "PopupManager");
  gm = Manager<GameManager>(_controllers, "GameManager");
  cm = Manager<CardManager>(_controllers, "CardManager");
  am = Manager<AudioManager>(_controllers, "AudioManager");
  intro = Manager<IntroAreaManager>(_controllers, "IntroAreaManager");
  matchmaking = Manager<MatchmakingManager>(_controllers, "MatchmakingManager");
  gameSelection = Manager<GameSelectionManager>(_controllers, "GameSelectionManager");
  tableArea = Manager<TableAreaManager>(_controllers, "TableAreaManager");
  createTable = Manager<CreateTableManager>(_controllers, "CreateTableManager");
  lastChance = Manager<LastChanceManager>(_controllers, "LastChanceManager");
  chat = Manager<ChatManager>(_controllers, "ChatManager");
  fm = Manager<FriendManager>(_controllers, "FriendManager");
  friendLinks = Manager<FriendLinkOpener>(_controllers, "FriendLinkOpener");

  // The adapters take nm by value, so they can only be created after the NetworkManager above.
  _tableNetwork = std::make_unique<TableNetwork>(nm);
  _screensNetwork = std::make_unique<ScreensNetwork>(nm);
  _lobbyNetwork = std::make_unique<LobbyNetwork>(nm);

  // Both sources keep using the device through a raw pointer. They are declared after _audioDevice
  // in the class, so they are destroyed before it.
  _effects = std::make_unique<AudioSource>(_audioDevice.get(), "effects");
  _music = std::make_unique<AudioSource>(_audioDevice.get(), "music");
  _music->clip = AudioClips::LobbyMusicLoop;
  _music->loop = true;
  // The audio manager only borrows the two sources; effects and lobby music stay separate so that
  // each has its own clip and loop setting.
  am->audioSource = _effects.get();
  am->audioSourceForMain = _music.get();
}

void SceneAssembly::LinkManagers() {
  nm->uim = um;
  nm->tam = tableArea;

  um->nm = _screensNetwork.get();
  um->tableSelectArea = tableArea;
  um->matchmakingManager = matchmaking;
  um->gameEndManager = gameEnd;
  um->loadingWidget = loading;
  um->myTimer = myTimer;
  um->opponentTimer = opponentTimer;
  um->defaultImage = DownloadImageManager::kDefaultPicture;
  um->getImage = [](const std::string& url, Image* image) { DownloadImageManager::GetImage(url, image); };

  pm->nm = _screensNetwork.get();
  pm->um = um;

  gm->cm = cm;
  gm->nm = _tableNetwork.get();
  gm->pm = pm;
  gm->um = um;
  gm->firstClosedCards = firstClosedCards;

  gameEnd->nm = _tableNetwork.get();
  gameEnd->lcm = lastChance;
  lastChance->nm = _tableNetwork.get();

  // Copies the function set on um above, so that assignment has to come first; the friends manager
  // gets its copy the same way.
  matchmaking->getImage = um->getImage;
  gameSelection->nm = _lobbyNetwork.get();
  tableArea->nm = _lobbyNetwork.get();
  createTable->nm = _lobbyNetwork.get();

  roomPictures->carouselView = carouselView;
  roomPictures->um = um;
  roomPictures->matchmaking = matchmaking;
  LinkAds();

  fm->nm = nm;
  fm->getImage = um->getImage;
  um->friendPanel = fm;
  pm->fm = fm;
  friendLinks->fm = fm;
  // A friend row's tap and the viewer intro open profiles; a profile's add button goes through
  // the friends manager. Each list load gives the friends their direct-message channels, and the
  // first of a login asks for the reminder push.
  fm->openProfile = [this](const std::string& uid) { nm->ProfileInfoRequest(uid); };
  if (ftm) ftm->requestOwnProfile = [this] { nm->ProfileInfoRequest(UserModelManager::UserId()); };
  if (profile) profile->fm = fm;
  // messages is looked up when a list arrives, not now, because BuildMessages runs after this
  // method. The push goes out only when isFirst is set, while channels are linked on every load.
  fm->friendsLoaded = [this](const std::vector<Wire::Friend>& friends, bool isFirst) {
    if (messages) messages->LinkAllFriends(friends, isFirst);
    if (isFirst) nm->SendPushToFriends(friends);
  };
}
