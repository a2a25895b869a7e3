/*
 * Turns an accepted throw into flat fields: Read parses the text or gives nullopt, then one
 * constructor decodes and the other copies.
 */
#include "net/ThrownCardResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

using R = MessageReader;

ThrownCardResponse::ThrownCardResponse(const nlohmann::json& message) : ThrownCardResponse(Wire::ThrowAccepted::Read(message)) {}

// Each optional name is split into text and flag: an absent whosePisti gives "" and false, a
// present but empty one "" and true, so test the flag.
ThrownCardResponse::ThrownCardResponse(const Wire::ThrowAccepted& m)
    : _playerId(m.thrownUser),
      _cardNo(m.thrownCard),
      _whosePisti(m.whosePisti.value_or("")),
      _isPisti(m.whosePisti.has_value()),
      _whoseCollect(m.whoseCollect.value_or("")),
      _isCollect(m.whoseCollect.has_value()),
      _otherPoints(m.otherPoint),
      _points(m.playerPoint),
      _myCollectCardCount(m.yourTotalCard),
      _opponentCollectCardCount(m.opponentTotalCard),
      _thrownCardPoint(m.thrownCardPoint) {}

std::optional<ThrownCardResponse> ThrownCardResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return ThrownCardResponse(*message);
}
