/*
 * Writes and reads the invitation to play that travels as a channel message's content, with its
 * values carried as text.
 */
#include "PlayInvitation.h"

#include "WireRead.h"

namespace Wire {

namespace {
constexpr const char* kTo = "to";
constexpr const char* kRoomId = "roomId";
constexpr const char* kBet = "bet";
constexpr const char* kSender = "sender";
constexpr const char* kSenderPp = "senderPp";
constexpr const char* kLobby = "lobby";
}  // namespace

nlohmann::ordered_json PlayInvitation::Write() const {
  nlohmann::ordered_json j = {{kAction, kPlay}, {kTo, to},         {kRoomId, roomId},
                              {kBet, bet},      {kSender, sender}, {kSenderPp, senderPp}};
  // Read turns the missing key back into an empty text, so both sides agree on "no lobby table".
  if (!lobby.empty()) j[kLobby] = lobby;
  return j;
}

PlayInvitation PlayInvitation::Read(const nlohmann::json& j) {
  // Six texts filled by position: keep the declared member order, as a swap would still compile.
  return {Tolerant::Text(j, kTo),     Tolerant::Text(j, kRoomId),   Tolerant::Text(j, kBet),
          Tolerant::Text(j, kSender), Tolerant::Text(j, kSenderPp), Tolerant::Text(j, kLobby)};
}

// Read does not look at the action, so check it here first.
std::string PlayInvitation::ActionOf(const nlohmann::json& content) { return Tolerant::Text(content, kAction); }

}  // namespace Wire
