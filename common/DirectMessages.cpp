/*
 * Builds and parses the JSON objects two players exchange, one struct for each action. The Read
 * methods do not check the action, so a caller has to pick the right one, for which
 * DirectMessageAction gives the value. Write uses ordered_json because plain json would sort the
 * keys; the order of the assignments is therefore the order in the text.
 */
#include "DirectMessages.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
using nlohmann::ordered_json;
namespace T = Tolerant;

std::string DirectMessageAction(const json& content) { return T::Text(content, DirectAction::kKey); }

ordered_json ChatLine::Write() const {
  ordered_json j;
  j[kMessage] = message;
  j[DirectAction::kKey] = DirectAction::kChat;
  return j;
}

// What a player typed is shown to the other as it is, without control characters.
ChatLine ChatLine::Read(const json& j) { return {T::Name(j, kMessage)}; }

ordered_json DuelloRequest::Write() const {
  ordered_json j;
  j[kName] = name;
  j[kPpUrl] = ppUrl;
  j[DirectAction::kKey] = DirectAction::kDuelloRequest;
  return j;
}

DuelloRequest DuelloRequest::Read(const json& j) { return {T::Name(j, kName), T::Text(j, kPpUrl)}; }

ordered_json DuelloResponse::Write() const {
  ordered_json j;
  j[DirectAction::kKey] = DirectAction::kDuelloResponse;
  return j;
}

DuelloResponse DuelloResponse::Read(const json&) { return {}; }

ordered_json PlayInvitation::Write() const {
  ordered_json j;
  j[DirectAction::kKey] = DirectAction::kPlay;
  j[kTo] = to;
  j[kRoomId] = roomId;
  j[kBet] = bet;
  j[kSender] = sender;
  j[kSenderPp] = senderPp;
  // Tests whether the optional is set, not whether its text is empty: a lobby of "" is still
  // written, while an unset one leaves the key out.
  if (lobby) j[kLobby] = *lobby;
  return j;
}

PlayInvitation PlayInvitation::Read(const json& j) {
  PlayInvitation p{T::Text(j, kTo), T::Text(j, kRoomId), T::Text(j, kBet),
                   T::Name(j, kSender), T::Text(j, kSenderPp), std::nullopt};
  // Without a value the lobby stays nullopt, which compares unequal to an empty text.
  if (T::HasValue(j, kLobby)) p.lobby = T::Text(j, kLobby);
  return p;
}

ordered_json PreFriend::Write() const {
  ordered_json j;
  j[DirectAction::kKey] = DirectAction::kPreFriend;
  j[kTo] = to;
  j[kFrom] = from;
  return j;
}

PreFriend PreFriend::Read(const json& j) { return {T::Text(j, kTo), T::Text(j, kFrom)}; }

}  // namespace Wire
