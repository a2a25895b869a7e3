#pragma once
// The play invitation between friends, both ways, over their direct channel: the "play" message
// written to the invited friend (with the bet, the room and, for the inviter's own lobby table,
// its match id), the invited side's check (addressed to this player, online and neither
// searching nor at the table, game invitations switched on) that turns it into PlayWithMeEvent,
// and the acceptance that sits the player at the inviter's table.
//
// It stands in the message manager's place for the play invitation only: the scene assembly
// links it where no direct-message manager is linked, and the chat, rematch and friend-request
// calls of IMessageManager do nothing here.
#include <functional>
#include <memory>
#include <string>

#include "PlayInvitation.h"
#include "platform/loop/Task.h"
#include "platform/scene/Behaviour.h"
#include "social/IMessageManager.h"

class NetworkManager;
class LoginResponse;

class PlayInvitations : public Behaviour, public IMessageManager {
 public:
  NetworkManager* nm = nullptr;
  // Whether the table screen or the search screen is up (null: never).
  std::function<bool()> isGameAreaActive;
  std::function<bool()> isMatchmakingActive;
  // After each login: read the friend list and ask for the reminder push (the friends manager
  // does it on its first list load once it is linked; then this is off).
  bool sendsReminder = true;

  void OnEnable() override;

  // --- IMessageManager ----------------------------------------------------------------------
  void SendPlayToFriend(const std::string& uid, const std::string& bet, int roomId) override;
  void AcceptPlayRequest(const std::string& uid, const std::string& roomId, const std::string& matchId) override;
  void JoinChat(const std::string&) override {}
  void EndChat() override {}
  void SendChatMessage(const std::string&) override {}
  void SendDuelloRequest() override {}
  bool IsFriendCurrentOpponent() const override { return false; }

  // One channel message, on the main loop: a "play" for this player becomes PlayWithMeEvent.
  void OnChannelMessage(const std::string& senderId, const std::string& content);
  // The content written for an invitation (the "lobby" match id only for the own lobby table).
  static Wire::PlayInvitation Invitation(const std::string& uid, const std::string& bet, int roomId);

 private:
  void ListenToChannels(const LoginResponse&);
  Task SendRoutine(std::string uid, std::string content);
  Task RemindRoutine();
  Task AcceptRoutine(int roomId, std::string uid, std::string matchId);
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
