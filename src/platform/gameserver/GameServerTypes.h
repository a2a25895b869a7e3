#pragma once
// The values the game server sends back: the wire catalogue's types (common/), under the names
// the client has always used. Read by the tolerant rule of common/WireRead.h; nothing throws.
#include "Channels.h"
#include "Friends.h"
#include "Leaderboard.h"
#include "MatchMessages.h"
#include "Notifications.h"
#include "Presence.h"

using Presence = Wire::Presence;
using Match = Wire::Match;
using MatchState = Wire::MatchState;
using MatchPresenceEvent = Wire::MatchPresenceEvent;
using StatusPresenceEvent = Wire::StatusPresenceEvent;
using Channel = Wire::Channel;
using ChannelMessage = Wire::ChannelMessage;
using ChannelMessageAck = Wire::ChannelMessageAck;
using Notification = Wire::Notification;
using NotificationList = Wire::NotificationList;
using User = Wire::User;
using Friend = Wire::Friend;
using FriendList = Wire::FriendList;
using LeaderboardRecord = Wire::LeaderboardRecord;
using LeaderboardRecordList = Wire::LeaderboardRecordList;
