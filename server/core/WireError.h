#pragma once
// An error answer on the socket: {"error": {"code", "message"}}. Codes follow the usual
// numbering of game servers: 3 bad input, 5 not found, 7 not allowed, 9 wrong state, 13 internal.
#include <string>

namespace Server {

struct WireError {
  int code = 13;
  std::string message;

  static WireError BadInput(std::string message) { return {3, std::move(message)}; }
  static WireError NotFound(std::string message) { return {5, std::move(message)}; }
  static WireError Forbidden(std::string message) { return {7, std::move(message)}; }
  static WireError WrongState(std::string message) { return {9, std::move(message)}; }
  static WireError Internal(std::string message) { return {13, std::move(message)}; }
};

}  // namespace Server
