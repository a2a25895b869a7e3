// The direct-message manager in the scene: created with the other managers and linked to the
// table, the end screen, the chat, the screen flow and the popups that call it.
#include "MessageScreens.h"

#include "AutomationDriver.h"
#include "MessageNetwork.h"
#include "SceneAssembly.h"
#include "core/UserModelManager.h"
#include "lobby/MatchmakingManager.h"
#include "core/TableManager.h"
#include "platform/scene/GameObject.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "social/MessageManager.h"
#include "social/FriendManager.h"
#include "table/ChatManager.h"
#include "table/GameEndManager.h"
#include "table/GameManager.h"

void SceneAssembly::BuildMessages() {
  messages = GameObject::Create("MessageManager", _controllers)->AddComponent<MessageManager>();
  _messageNetwork = std::make_unique<MessageNetwork>(nm);
  messages->nm = _messageNetwork.get();
  messages->um = um;
  messages->mm = matchmaking;
  // Asked whether the opponent is a friend: no rematch offered to a friend, a friend's channel kept.
  messages->fm = fm;
  if (gm) gm->mm = messages;
  if (gameEnd) gameEnd->mm = messages;
  if (chat) chat->mm = messages;
  if (um) um->mm = messages;
  if (pm) pm->mm = messages;
}

void AddMessageActions(AutomationDriver& driver, MessageManager* messages) {
  driver.actions["invite"] = [messages](const std::string& uid) -> Status {
    if (!messages) return Error{"no message manager"};
    if (uid.empty()) return Error{"invite needs a user id"};
    // The stake of the table the player sits at, as the invite list's rows offer it.
    const auto& room = TableManager::CurrentRoom();
    std::int64_t bet = UserModelManager::GetMatchBet();
    if (bet <= 0 && room) bet = room->Bet();
    messages->SendPlayToFriend(uid, std::to_string(bet), TableManager::CurrentRoomId());
    return Unit{};
  };
}
