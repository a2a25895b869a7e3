#pragma once
// What the table, the end screen and the screen flow ask of the direct-message manager (in-game
// chat, rematch and play requests). The scene assembly links the real manager; a null link means
// the feature is not in this build and callers skip the call.
#include <string>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"

class IMessageManager {
 public:
  virtual ~IMessageManager() = default;
  virtual void JoinChat(const std::string& opponentId) = 0;
  virtual void EndChat() = 0;
  virtual void SendChatMessage(const std::string& text) = 0;
  virtual void SendDuelloRequest() = 0;
  virtual bool IsFriendCurrentOpponent() const = 0;
  virtual void SendPlayToFriend(const std::string& uid, const std::string& bet, int roomId) = 0;
  // The rematch and play popups' answers (matchId empty: none). The defaults do nothing, so
  // earlier implementations keep building; the message manager overrides them.
  virtual void AcceptPlayRequest(const std::string& /*uid*/, const std::string& /*roomId*/,
                                 const std::string& /*matchId*/) {}
  virtual void RejectDuelloRequest() {}
  // After every load of the friend list: a channel with each mutual friend (isFirst: the first
  // load of this login).
  virtual void LinkAllFriends(const std::vector<Friend>& /*friends*/, bool /*isFirst*/) {}
};
