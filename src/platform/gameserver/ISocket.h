#pragma once
// The realtime socket to the game server. Every Future completes on the main loop; a socket that
// closes fails every call still waiting for its answer. Events: see SocketEvents.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/gameserver/Session.h"
#include "platform/gameserver/SocketEvents.h"
#include "platform/loop/Future.h"

class ISocket : public SocketEvents {
 public:
  // Completes once connected (the connected event is raised first) or with an error: refused,
  // timed out after `timeoutSeconds`, already connected or connecting. A failed attempt also
  // raises the closed event, so the game notices the loss the same way as any other.
  virtual Future<Unit> Connect(const Session& session, bool appearOnline, int timeoutSeconds) = 0;
  // Completes when the socket is closed (at once when it is not open).
  virtual Future<Unit> Close() = 0;
  virtual bool IsConnected() const = 0;
  virtual bool IsConnecting() const = 0;

  // The answer's payload text ("" when the answer has none).
  virtual Future<std::string> Rpc(const std::string& id, std::optional<std::string> payload = std::nullopt) = 0;

  virtual Future<Match> JoinMatch(const std::string& matchId,
                                  const std::map<std::string, std::string>& metadata = {}) = 0;
  virtual Future<Unit> LeaveMatch(const std::string& matchId) = 0;
  // No answer: completes once handed to the connection (an error when not connected).
  virtual Future<Unit> SendMatchState(const std::string& matchId, std::int64_t opCode, const std::string& data,
                                      const std::vector<Presence>& presences = {}) = 0;

  virtual Future<Unit> UpdateStatus(const std::string& status) = 0;
  // The followed users' current presences.
  virtual Future<std::vector<Presence>> FollowUsers(const std::vector<std::string>& userIds) = 0;

  // A direct-message channel with another user (type 2).
  virtual Future<Channel> JoinChat(const std::string& target, int type = 2, bool persistence = true,
                                   bool hidden = false) = 0;
  virtual Future<Unit> LeaveChat(const std::string& channelId) = 0;
  virtual Future<ChannelMessageAck> WriteChatMessage(const std::string& channelId, const std::string& content) = 0;

  virtual Future<NotificationList> ListNotifications(int limit, const std::string& cursor = "") = 0;
  virtual Future<Unit> DeleteNotifications(const std::vector<std::string>& ids) = 0;

  // `state` empty: every state.
  virtual Future<FriendList> ListFriends(std::optional<int> state, int limit, const std::string& cursor = "") = 0;
  virtual Future<Unit> AddFriends(const std::vector<std::string>& ids) = 0;
  virtual Future<Unit> DeleteFriends(const std::vector<std::string>& ids) = 0;
  virtual Future<Unit> BlockFriends(const std::vector<std::string>& ids) = 0;

  virtual Future<LeaderboardRecordList> ListLeaderboardRecords(const std::string& leaderboardId, int limit,
                                                               const std::string& cursor = "") = 0;

  virtual Future<Unit> UpdateAccount(std::optional<std::string> displayName,
                                     std::optional<std::string> avatarUrl) = 0;
  // An account linked elsewhere fails with a message containing "already".
  virtual Future<Unit> LinkSocial(const std::string& token, bool import) = 0;
  virtual Future<Unit> UnlinkSocial(const std::string& token) = 0;
};
