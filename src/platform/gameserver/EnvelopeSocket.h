#pragma once
// The socket calls spelled as envelopes of the wire contract, independent of the transport.
// A subclass sends envelopes and feeds every received frame to HandleFrame; answers are matched
// to their call by "cid", pushes become events. Pending calls and HandleFrame belong to the
// transport's thread; results reach the main loop through MainThreadDispatcher.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/gameserver/ISocket.h"
#include "platform/loop/MainThreadDispatcher.h"

class EnvelopeSocket : public ISocket {
 public:
  Future<std::string> Rpc(const std::string& id, std::optional<std::string> payload = std::nullopt) override;
  Future<Match> JoinMatch(const std::string& matchId, const std::map<std::string, std::string>& metadata = {}) override;
  Future<Unit> LeaveMatch(const std::string& matchId) override;
  Future<Unit> SendMatchState(const std::string& matchId, std::int64_t opCode, const std::string& data,
                              const std::vector<Presence>& presences = {}) override;
  Future<Unit> UpdateStatus(const std::string& status) override;
  Future<std::vector<Presence>> FollowUsers(const std::vector<std::string>& userIds) override;
  Future<Channel> JoinChat(const std::string& target, int type = 2, bool persistence = true,
                           bool hidden = false) override;
  Future<Unit> LeaveChat(const std::string& channelId) override;
  Future<ChannelMessageAck> WriteChatMessage(const std::string& channelId, const std::string& content) override;
  Future<NotificationList> ListNotifications(int limit, const std::string& cursor = "") override;
  Future<Unit> DeleteNotifications(const std::vector<std::string>& ids) override;
  Future<FriendList> ListFriends(std::optional<int> state, int limit, const std::string& cursor = "") override;
  Future<Unit> AddFriends(const std::vector<std::string>& ids) override;
  Future<Unit> DeleteFriends(const std::vector<std::string>& ids) override;
  Future<Unit> BlockFriends(const std::vector<std::string>& ids) override;
  Future<LeaderboardRecordList> ListLeaderboardRecords(const std::string& leaderboardId, int limit,
                                                       const std::string& cursor = "") override;
  Future<Unit> UpdateAccount(std::optional<std::string> displayName, std::optional<std::string> avatarUrl) override;
  Future<Unit> LinkSocial(const std::string& token, bool import) override;
  Future<Unit> UnlinkSocial(const std::string& token) override;

  // The largest frame read; a bigger one is dropped (and logged), the socket stays up.
  static constexpr std::size_t kMaxFrameBytes = 4 * 1024 * 1024;

 protected:
  // Sends {key: body}. With an answer key the envelope gets a "cid" and the Future completes
  // with the answer's body (the object under `answerKey`; {} when the server sent only the cid).
  // With an empty answer key nothing is awaited: the Future completes once the frame is handed
  // over (an error when the socket is not connected).
  virtual Future<nlohmann::json> Send(std::string_view key, nlohmann::json body, std::string_view answerKey,
                                      bool expectsAnswer) = 0;

  // --- for subclasses, on the transport's thread ---------------------------------------------
  // Registers a call waiting for its answer; returns its cid.
  std::string AddPending(Promise<nlohmann::json> promise, std::string_view answerKey);
  // One received frame: an answer completes its call, a push raises its event; anything that
  // cannot be read is logged and dropped.
  void HandleFrame(std::string_view text);
  // Fails every call still waiting (the socket closed).
  void FailPending(const Error& error);
  bool HasPending() const { return !_pending.empty(); }
  // The envelope text {key: body} with "cid" when `cid` is not empty.
  static std::string EnvelopeText(std::string_view key, const nlohmann::json& body, const std::string& cid);
  template <class T>
  static void CompleteOnMainLoop(Promise<T> promise, Result<T> result) {
    MainThreadDispatcher::Enqueue([promise, result = std::move(result)]() mutable { promise.Complete(std::move(result)); });
  }

 private:
  struct PendingCall {
    Promise<nlohmann::json> promise;
    std::string answerKey;
  };
  void HandlePush(const nlohmann::json& envelope);

  std::map<std::string, PendingCall> _pending;
  std::uint64_t _nextCid = 1;
};
