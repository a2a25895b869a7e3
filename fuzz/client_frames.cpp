// What the client reads off its socket, from any bytes. Each input line is one frame handed to the
// envelope socket's dispatch, with one call of each kind waiting for its answer (cids 1 to 16),
// so answers, errors and pushes all reach their readers and the main loop then runs what they
// queued. The same line, when it is JSON, also goes through every reader of the wire catalogue.
// None may throw, crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "AccountMessages.h"
#include "Channels.h"
#include "DeviceLogin.h"
#include "DirectMessages.h"
#include "EconomyRpcPayloads.h"
#include "Envelope.h"
#include "FriendRpcPayloads.h"
#include "Friends.h"
#include "Leaderboard.h"
#include "LoginData.h"
#include "MatchMessages.h"
#include "MatchRpcPayloads.h"
#include "MatchStatePayloads.h"
#include "Notifications.h"
#include "Presence.h"
#include "ProfileRpcPayloads.h"
#include "PushRpcPayloads.h"
#include "RemoteConfig.h"
#include "SessionRpcPayloads.h"
#include "StorePayloads.h"
#include "WheelMessages.h"
#include "platform/gameserver/EnvelopeSocket.h"
#include "platform/loop/MainThreadDispatcher.h"

namespace {

using nlohmann::json;

// The envelope socket over no transport: every call waits until a frame answers it.
class FuzzSocket : public EnvelopeSocket {
 public:
  Future<Unit> Connect(const Session&, bool, int) override { return MakeReadyFuture<Unit>(Unit{}); }
  Future<Unit> Close() override { return MakeReadyFuture<Unit>(Unit{}); }
  bool IsConnected() const override { return true; }
  bool IsConnecting() const override { return false; }
  void Receive(std::string_view text) { HandleFrame(text); }
  void End() { FailPending(Error{"closed", 0}); }

 protected:
  Future<json> Send(std::string_view, json, std::string_view answerKey, bool expectsAnswer) override {
    if (!expectsAnswer) return MakeReadyFuture<json>(json::object());
    Promise<json> promise;
    AddPending(promise, answerKey);
    return promise.GetFuture();
  }
};

template <class T>
void Await(const Future<T>& future) {
  future.Then([](const Result<T>& result) { (void)(result.ok() ? sizeof(result.value()) : result.error().message.size()); });
}

void WaitForOneOfEach(FuzzSocket& socket) {
  Await(socket.Rpc("get_login_data", std::string("{}")));
  Await(socket.JoinMatch("m-1", {{"bet", "100"}}));
  Await(socket.LeaveMatch("m-1"));
  Await(socket.UpdateStatus("{}"));
  Await(socket.FollowUsers({"u-1", "u-2"}));
  Await(socket.JoinChat("u-1"));
  Await(socket.LeaveChat("c-1"));
  Await(socket.WriteChatMessage("c-1", "{}"));
  Await(socket.ListNotifications(10));
  Await(socket.DeleteNotifications({"n-1"}));
  Await(socket.ListFriends(std::nullopt, 100));
  Await(socket.AddFriends({"u-1"}));
  Await(socket.DeleteFriends({"u-1"}));
  Await(socket.BlockFriends({"u-1"}));
  Await(socket.ListLeaderboardRecords("top25", 25));
  Await(socket.UpdateAccount(std::string("Ayşe"), std::nullopt));
  socket.SetOnReceivedMatchState([](const MatchState& state) { (void)state.data.size(); });
  socket.SetOnReceivedMatchPresence([](const MatchPresenceEvent& event) { (void)event.joins.size(); });
  socket.SetOnReceivedStatusPresence([](const StatusPresenceEvent& event) { (void)event.joins.size(); });
  socket.SetOnReceivedChannelMessage([](const ChannelMessage& message) { (void)message.content.size(); });
  socket.SetOnReceivedNotification([](const Notification& notification) { (void)notification.content.size(); });
  socket.SetOnReceivedError([](const Error& error) { (void)error.message.size(); });
}

// Every tolerant reader (what the client reads) and strict reader (what the server reads) of
// the catalogue on one JSON value.
void ReadAll(const json& j, std::string_view text) {
  Wire::Channel::Read(j);
  Wire::ChannelMessage::Read(j);
  Wire::ChannelMessageAck::Read(j);
  Wire::DeviceSession::Read(j);
  Wire::ChatLine::Read(j);
  Wire::DuelloRequest::Read(j);
  Wire::DuelloResponse::Read(j);
  Wire::PlayInvitation::Read(j);
  Wire::PreFriend::Read(j);
  Wire::BuyChipsPayload::ReadStrict(j);
  Wire::ChipBalance::Read(j);
  Wire::SpinPayload::ReadStakeStrict(j);
  Wire::ErrorAnswer::Read(j);
  Wire::RpcAnswer::Read(j);
  Wire::NameAndPicture::Read(j);
  Wire::User::Read(j);
  Wire::Friend::Read(j);
  Wire::FriendList::Read(j);
  Wire::UserMetadata::Read(text);
  Wire::LeaderboardRecord::Read(j);
  Wire::LeaderboardRecordList::Read(j);
  Wire::LoginData::Read(j);
  Wire::Match::Read(j);
  Wire::MatchState::Read(j);
  Wire::MatchPresenceEvent::Read(j);
  Wire::OpenTables::Read(j);
  Wire::OpenTables::ReadOne(j);
  Wire::MatchStart::Read(j);
  Wire::ThrowAccepted::Read(j);
  Wire::MatchOver::Read(j);
  Wire::NextHands::Read(j);
  Wire::ThrowRefused::Read(j);
  Wire::BotMatchReady::Read(j);
  Wire::RecordChanged::Read(j);
  Wire::NextRound::Read(j);
  Wire::Notification::Read(j);
  Wire::NotificationList::Read(j);
  Wire::Presence::Read(j);
  Wire::Presence::ReadList(j, "presences");
  Wire::StatusPresenceEvent::Read(j);
  Wire::StatusAnswer::Read(j);
  Wire::StatusText::Read(j);
  Wire::ProfileAnswer::Read(j);
  Wire::ReplaceDeviceAnswer::Read(j);
  Wire::FacebookPrizeAnswer::Read(j);
  Wire::ReminderPushPayload::Read(j);
  Wire::AdminMessagePayload::Read(j);
  Wire::RemoteConfig::Read(text, 124);
  Wire::OnlineCount::Read(j);
  Wire::ReadPaymentVerification(j);
  Wire::PaymentVerified::Read(j);
  Wire::AdPaymentVerified::Read(j);
  Wire::RemoveAdAnswer::Read(j);
  Wire::StoreProductList::Read(j);
  Wire::StorePurchaseAnswer::Read(j);
  Wire::StoreReceipt::Read(j);
  Wire::SpinAnswer::Read(j);
  Wire::DailyBonusAnswer::Read(j);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzSocket socket;
  WaitForOneOfEach(socket);
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    socket.Receive(line);
    const json parsed = json::parse(line.begin(), line.end(), nullptr, false);
    if (!parsed.is_discarded()) ReadAll(parsed, line);
  }
  socket.End();
  // What the frames queued for the main loop, a frame's worth at a time.
  while (MainThreadDispatcher::HasPending()) MainThreadDispatcher::RunPending();
  return 0;
}
