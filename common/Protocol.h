#pragma once
// The wire contract both the client and the server speak: envelope keys, RPC ids and
// match-state opcodes. Neither side spells these strings anywhere else.
#include <string_view>

namespace Protocol {

inline constexpr int kDefaultPort = 7350;

// HTTP paths
inline constexpr std::string_view kAuthDevicePath = "/v1/auth/device";
inline constexpr std::string_view kSocketPath = "/v1/socket";
// 200 while the server serves (a cluster node: while it reaches the cluster's bus), else 503.
inline constexpr std::string_view kHealthPath = "/v1/health";
// The socket's query: the session token, and whether the player appears online ("true"/"false")
inline constexpr std::string_view kSocketToken = "token";
inline constexpr std::string_view kSocketStatus = "status";

// Envelope keys, client to server
inline constexpr std::string_view kCid = "cid";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kRpc = "rpc";
inline constexpr std::string_view kMatchJoin = "match_join";
inline constexpr std::string_view kMatchLeave = "match_leave";
inline constexpr std::string_view kMatchDataSend = "match_data_send";
inline constexpr std::string_view kStatusUpdate = "status_update";
inline constexpr std::string_view kStatusFollow = "status_follow";
inline constexpr std::string_view kChannelJoin = "channel_join";
inline constexpr std::string_view kChannelLeave = "channel_leave";
inline constexpr std::string_view kChannelMessageSend = "channel_message_send";
inline constexpr std::string_view kFriendsList = "friends_list";
inline constexpr std::string_view kFriendsAdd = "friends_add";
inline constexpr std::string_view kFriendsDelete = "friends_delete";
inline constexpr std::string_view kFriendsBlock = "friends_block";
inline constexpr std::string_view kNotificationsList = "notifications_list";
inline constexpr std::string_view kNotificationsDelete = "notifications_delete";
inline constexpr std::string_view kLeaderboardRecordsList = "leaderboard_records_list";
inline constexpr std::string_view kAccountUpdate = "account_update";
inline constexpr std::string_view kLinkSocial = "link_social";
inline constexpr std::string_view kUnlinkSocial = "unlink_social";
inline constexpr std::string_view kPing = "ping";

// Answer keys
inline constexpr std::string_view kMatch = "match";
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kChannel = "channel";
inline constexpr std::string_view kChannelMessageAck = "channel_message_ack";
inline constexpr std::string_view kFriends = "friends";
inline constexpr std::string_view kNotifications = "notifications";
inline constexpr std::string_view kLeaderboardRecords = "leaderboard_records";
inline constexpr std::string_view kPong = "pong";

// Pushes, server to client
inline constexpr std::string_view kMatchData = "match_data";
inline constexpr std::string_view kMatchPresenceEvent = "match_presence_event";
inline constexpr std::string_view kStatusPresenceEvent = "status_presence_event";
inline constexpr std::string_view kChannelMessage = "channel_message";
// "notifications" is both an answer key and a push key.

// Friend states
enum FriendState : int { kFriendMutual = 0, kFriendRequestSent = 1, kFriendRequestReceived = 2, kFriendBlocked = 3 };

// Notification codes
inline constexpr int kNotificationFriendRequest = -2;
inline constexpr int kNotificationFriendAccepted = -3;
inline constexpr int kNotificationLinkFriend = 34;

// RPC error code for an unknown id
inline constexpr int kRpcNotFound = 5;
// Error code of the answer a socket gets when it sends more than the server takes; it is closed
inline constexpr int kTooManyRequests = 8;

// RPC ids
namespace Rpc {
inline constexpr std::string_view kGetLoginData = "get_login_data";
inline constexpr std::string_view kRemoteConfig = "rc";
inline constexpr std::string_view kCcu = "ccu";
inline constexpr std::string_view kJoin = "join";
inline constexpr std::string_view kRegisterPush = "register_push";
inline constexpr std::string_view kFindCommon = "findcommon";
inline constexpr std::string_view kCreateMatch = "create_match";
inline constexpr std::string_view kListMatch = "list_match";
inline constexpr std::string_view kPlayWithFriend = "playWithFriend";
inline constexpr std::string_view kPlayWithFriendCommon = "playWithFriendCommon";
inline constexpr std::string_view kBuyChips = "buy_chips";
inline constexpr std::string_view kSpin = "spin";
inline constexpr std::string_view kGetNextDailyBonus = "get_next_daily_bonus";
inline constexpr std::string_view kGoogleVerifyPayment = "google_verify_payment";
inline constexpr std::string_view kGoogleVerifyPaymentAd = "google_verify_payment_ad";
inline constexpr std::string_view kBuyRemoveAd = "buy_remove_ad";
inline constexpr std::string_view kFacebookPrize = "facebookPrize";
inline constexpr std::string_view kFiveStarPrize = "fiveStarPrize";
inline constexpr std::string_view kGetNameAndPP = "getNameAndPP";
inline constexpr std::string_view kAutoFriend = "auto_friend";
inline constexpr std::string_view kSendPnToFriends = "send_pn_to_friends";
inline constexpr std::string_view kSendAdminMessage = "send_admin_message";
inline constexpr std::string_view kProfile = "profile";
inline constexpr std::string_view kReplaceDevice = "replace_device";
}  // namespace Rpc

// Match-state opcodes
namespace OpCode {
// server to client
inline constexpr int kMatchStart = 2;
inline constexpr int kThrowAccepted = 3;
inline constexpr int kMatchOver = 4;
inline constexpr int kNextHands = 6;
inline constexpr int kThrowRefused = 7;
inline constexpr int kBotMatchReady = 8;
inline constexpr int kRecordChanged = 9;
inline constexpr int kServerUpdate = 10;
inline constexpr int kNextRound = 11;
// client to server
inline constexpr int kThrow = 3;
inline constexpr int kLeave = 4;
inline constexpr int kQuit = 5;
}  // namespace OpCode

// Card numbers 1..52: 1-13 Sinek, 14-26 Karo, 27-39 Kupa, 40-52 Maca; n % 13: 1 ace, 2-10 pips,
// 11 jack, 12 queen, 0 king.
inline constexpr bool IsValidCard(int card) { return card >= 1 && card <= 52; }
inline constexpr int CardSuit(int card) { return (card - 1) / 13; }  // 0 Sinek, 1 Karo, 2 Kupa, 3 Maca
inline constexpr int CardRank(int card) { return card % 13; }      // 1 ace .. 11 jack, 12 queen, 0 king

// The safe path characters of a storage upload: [A-Za-z0-9._-]+(/[A-Za-z0-9._-]+)*, no "..".
bool IsSafeStoragePath(std::string_view path);

}  // namespace Protocol
