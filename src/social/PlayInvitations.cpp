/*
 * Carries play invitations both ways over the game server's direct chat channels. Each login puts
 * a handler on the current socket; what it receives is queued to the main loop, filtered by
 * OnChannelMessage and posted as PlayWithMeEvent. Sending and accepting run as coroutine tasks
 * that wait on the network, and a failed channel join or match join ends the task without an
 * event.
 */
#include "social/PlayInvitations.h"

#include <charconv>

#include "WireRead.h"
#include "core/PlayerStatus.h"
#include "core/UserModelManager.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/PlayWithMeEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/utils/Constants.h"
#include "lobby/TableManager.h"
#include "net/NetworkManager.h"
#include "platform/gameserver/ISocket.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"

void PlayInvitations::OnEnable() { EventBus::Instance().Subscribe(this, &PlayInvitations::ListenToChannels); }

void PlayInvitations::ListenToChannels(const LoginResponse&) {
  if (!nm || !nm->GameSocket()) return;
  // The queued work may run after this object is gone, so it carries a weak reference to _alive:
  // lock() then fails and this is not touched.
  std::weak_ptr<bool> alive = _alive;
  nm->GameSocket()->SetOnReceivedChannelMessage([this, alive](const ChannelMessage& message) {
    MainThreadDispatcher::Enqueue([this, alive, message] {
      if (alive.lock()) OnChannelMessage(message.senderId, message.content);
    });
  });
  if (sendsReminder) StartTask(RemindRoutine());
}

Task PlayInvitations::RemindRoutine() {
  // ListenToChannels has checked nm and its socket before starting this. The local shared_ptr
  // keeps the socket alive across the co_await.
  std::shared_ptr<ISocket> socket = nm->GameSocket();
  auto friends = co_await socket->ListFriends(std::nullopt, 100);
  if (friends) nm->SendPushToFriends(friends.value().friends);
}

Wire::PlayInvitation PlayInvitations::Invitation(const std::string& uid, const std::string& bet, int roomId) {
  Wire::PlayInvitation invitation{uid, std::to_string(roomId), bet, UserModelManager::UserName(),
                                  UserModelManager::PpUrl(), ""};
  if (TableManager::FromLobby()) invitation.lobby = PlayerPrefs::GetString(NetworkManager::MATCH_ID);
  return invitation;
}

void PlayInvitations::SendPlayToFriend(const std::string& uid, const std::string& bet, int roomId) {
  PistiLogger::Log("Play invitation sending. Uid : " + uid + " Room Id : " + std::to_string(roomId));
  StartTask(SendRoutine(uid, Invitation(uid, bet, roomId).Write().dump()));
}

// The strings come by value because they must live in the coroutine frame while the network calls
// are awaited; the caller's arguments may be gone by then.
Task PlayInvitations::SendRoutine(std::string uid, std::string content) {
  if (!nm || !nm->GameSocket()) co_return;
  std::shared_ptr<ISocket> socket = nm->GameSocket();
  auto channel = co_await socket->JoinChat(uid);
  if (!channel) co_return;  // not reported: the invitation is simply not sent
  co_await socket->WriteChatMessage(channel.value().id, content);
}

void PlayInvitations::OnChannelMessage(const std::string& senderId, const std::string& content) {
  auto json = Wire::Tolerant::ParseObject(content);
  if (!json || Wire::PlayInvitation::ActionOf(*json) != Wire::PlayInvitation::kPlay) return;
  const Wire::PlayInvitation invitation = Wire::PlayInvitation::Read(*json);
  if (senderId.empty() || senderId == UserModelManager::UserId()) return;
  if (invitation.to != UserModelManager::UserId()) return;
  if (UserModelManager::GetPlayerStatus() != PlayerStatus::Online) return;
  // A setting that was never stored counts as switched on, through the default value.
  if (PlayerPrefs::GetString(Utils::Constants::GAME_INVITE_KEY, Utils::Constants::SWITCH_ON) != Utils::Constants::SWITCH_ON)
    return;
  if (isMatchmakingActive && isMatchmakingActive()) return;
  if (isGameAreaActive && isGameAreaActive()) return;
  EventBus::Instance().Post(PlayWithMeEvent(senderId, invitation.sender, invitation.bet, invitation.roomId,
                                            invitation.senderPp, invitation.lobby));
}

void PlayInvitations::AcceptPlayRequest(const std::string& uid, const std::string& roomId, const std::string& matchId) {
  int room = -1;
  // from_chars stops at the first character that is no digit: "12a" yields 12 but leaves end short
  // of the text, so the check below turns it into -1, as it does empty or overflowing text.
  auto [end, error] = std::from_chars(roomId.data(), roomId.data() + roomId.size(), room);
  // A room that is no number is no room: PlayMatchWithFriend refuses a negative one.
  if (error != std::errc() || end != roomId.data() + roomId.size()) room = -1;
  StartTask(AcceptRoutine(room, uid, matchId));
}

Task PlayInvitations::AcceptRoutine(int roomId, std::string uid, std::string matchId) {
  if (!nm) co_return;
  auto joined = co_await nm->PlayMatchWithFriend(roomId, uid, false, false, "", matchId);
  if (joined && joined.value()) EventBus::Instance().Post(LoadingEvent(true, "YÜKLENİYOR"));
}
