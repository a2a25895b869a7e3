#pragma once
// A chat line (the "message" key of its JSON) and whether it is the player's own.

#include <string>
#include <utility>

class ChatMessageResponse {
 public:
  ChatMessageResponse(std::string message, bool isMyMessage)
      : _message(std::move(message)), _isMyMessage(isMyMessage) {}

  const std::string& Message() const { return _message; }
  bool IsMyMessage() const { return _isMyMessage; }

 private:
  std::string _message;
  bool _isMyMessage;
};
