#pragma once
// The direct messages between two players: one direct chat channel per pair on the game
// server, carrying the in-table chat lines (shown as balloons), the rematch ("duello") request
// and its refusal, the invitation to a friend's table ("play") and the note before a friend
// request ("preFriend"). Signalling is never shown as text: it becomes bus events that the popup
// catalogue turns into popups. Outgoing chat is tested against the forbidden words, downloaded
// from the game's web site at start (the shipped list when the download fails).
//
// Channel messages arrive on the socket's thread and are handed to the main loop before they
// are read; everything else runs on the main loop.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/scene/Behaviour.h"
#include "social/BadWordFilter.h"
#include "social/IMessageManager.h"

class IMessageNetwork;
class ITableScreenFlow;
class IFriendManager;
class IMatchmakingScreen;
class ISocket;
class LoginResponse;

class MessageManager : public Behaviour, public IMessageManager {
 public:
  IMessageNetwork* nm = nullptr;
  ITableScreenFlow* um = nullptr;
  IFriendManager* fm = nullptr;
  IMatchmakingScreen* mm = nullptr;

  static constexpr const char* path = "bad.txt";
  static constexpr int kBadWordsTimeOut = 10;
  static constexpr const char* kWaitingText = "Rakip Bekleniyor";
  static constexpr const char* kLoadingText = "YÜKLENİYOR";

  // --- the forbidden words ------------------------------------------------------------------
  void GetBadWords();
  void OnTextDownloaded(const std::string& text, const std::string& id);
  void OnHTTPError(const std::string& error, const std::string& id);
  void OnHTTPTimeOut(const std::string& id);
  void ReadAllWords();
  // True when the text holds a forbidden word.
  bool Filter(const std::string& text) const;
  const std::vector<std::string>& BadWords() const { return _badWords; }

  // --- channels -----------------------------------------------------------------------------
  void LinkAllFriends(const std::vector<Friend>& friends, bool isFirst) override;
  void LinkWithPrivateChat(const std::string& id, bool forPreFriend);
  // One received channel message, on the main loop.
  void ParseAndFireEventFromSilentChat(const std::string& content, const std::string& senderId);
  void SendMessageToBalloons(const std::string& content, const std::string& senderId);
  bool HasChannel(const std::string& uid) const { return _chatChannelList.contains(uid); }
  const std::string& CurrentOpponentId() const { return _currentOpponentId; }

  // --- the in-table chat --------------------------------------------------------------------
  void JoinChat(const std::string& opponentId) override;
  void EndChat() override;
  void SendChatMessage(const std::string& text) override;
  void WriteMessageToChatChannel(const std::string& text);

  // --- rematch, play and friend requests ----------------------------------------------------
  void SendDuelloRequest() override;
  void RejectDuelloRequest() override;
  void SendPlayToFriend(const std::string& uid, const std::string& bet, int roomId) override;
  void AcceptPlayRequest(const std::string& uid, const std::string& roomId, const std::string& matchId) override;
  void SendPreFriendRequest(const std::string& uid);
  bool IsFriendCurrentOpponent() const override;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void OnLogin(const LoginResponse& event);
  // The channel-message handler on the current socket (a reconnection brings a new socket).
  void ListenToChannels();
  void SetBadWords(const std::string& text);
  Task JoinChannel(std::string uid, bool forPreFriend);
  Task JoinOpponentChannel(std::string uid);
  Task SendChatRoutine(std::string opponentId, std::string text);
  Task WriteRoutine(std::string uid, std::string content);
  Task SendPreFriendRoutine(std::string uid);
  Task SendPlayRoutine(std::string uid, std::string content);

  std::map<std::string, std::string> _chatChannelList;  // the other player's id → channel id
  std::string _currentOpponentId;
  // The player asked for a rematch, until the answer or the next match.
  std::string _duelloAskedOf;
  std::vector<std::string> _badWords{""};
  BadWordFilter _filter;
  std::weak_ptr<ISocket> _listenedSocket;
  // Work handed over from the socket's thread or the HTTP layer does nothing once this is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
