/*
 * Carries an invitation's details, already taken out of the JSON, to a popup as a BaseEvent. The
 * bet and the room id stay text here, so a reader that needs numbers must convert them.
 */
#pragma once
// A play invitation: keys "sender", "bet", "roomId", "senderPp" and "lobby" (empty when absent) of
// its JSON.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class PlayWithMeEvent : public BaseEvent {
 public:
  // All six arguments are strings, so the compiler accepts them in the wrong order; the picture
  // address comes before the match id.
  PlayWithMeEvent(std::string senderUid, std::string displayName, std::string bet, std::string roomId,
                  std::string senderPpUrl, std::string matchId)
      : _senderUid(std::move(senderUid)),
        _displayName(std::move(displayName)),
        _bet(std::move(bet)),
        _roomId(std::move(roomId)),
        _senderPpUrl(std::move(senderPpUrl)),
        _matchId(std::move(matchId)) {}

  const std::string& SenderUid() const { return _senderUid; }
  const std::string& DisplayName() const { return _displayName; }
  const std::string& Bet() const { return _bet; }
  const std::string& RoomId() const { return _roomId; }
  const std::string& SenderPpUrl() const { return _senderPpUrl; }
  const std::string& MatchId() const { return _matchId; }

 private:
  std::string _senderUid;
  std::string _displayName;
  std::string _bet;
  std::string _roomId;
  std::string _senderPpUrl;
  std::string _matchId;
};
