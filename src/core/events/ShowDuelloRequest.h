/*
 * Carries the other player's name, picture address, id and room to a popup as plain text.
 */
#pragma once
// A rematch request.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class ShowDuelloRequest : public BaseEvent {
 public:
  // Four strings in a row: the name comes first and the id third, unlike PlayWithMeEvent, which
  // starts with the id.
  ShowDuelloRequest(std::string username, std::string ppUrl, std::string uid, std::string roomId)
      : _username(std::move(username)), _ppUrl(std::move(ppUrl)), _uid(std::move(uid)), _roomId(std::move(roomId)) {}

  const std::string& Username() const { return _username; }
  const std::string& PpUrl() const { return _ppUrl; }
  const std::string& Uid() const { return _uid; }
  const std::string& RoomId() const { return _roomId; }

 private:
  std::string _username;
  std::string _ppUrl;
  std::string _uid;
  std::string _roomId;
};
