#pragma once
// What the direct-message manager needs of the server connection: the current socket (its
// channels) and the friend-table call. The scene assembly hands in NetworkManager through a
// small adapter; tests hand in a scripted socket.
#include <memory>
#include <string>

#include "platform/loop/Future.h"

class ISocket;

class IMessageNetwork {
 public:
  virtual ~IMessageNetwork() = default;
  // Null while there is no socket. A reconnection replaces it.
  virtual std::shared_ptr<ISocket> Socket() const = 0;
  // Completes with true once the player sits at the friend table (or the rematch table).
  virtual Future<bool> PlayMatchWithFriend(int roomId, const std::string& uid, bool isCreator, bool isDuello,
                                           const std::string& playWithFriend, const std::string& matchId) = 0;
};
