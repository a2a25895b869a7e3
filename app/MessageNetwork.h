#pragma once
// The direct-message manager's door to NetworkManager: the current socket and the friend-table
// call.
#include "social/IMessageNetwork.h"

class NetworkManager;

class MessageNetwork : public IMessageNetwork {
 public:
  explicit MessageNetwork(NetworkManager* nm) : _nm(nm) {}

  std::shared_ptr<ISocket> Socket() const override;
  Future<bool> PlayMatchWithFriend(int roomId, const std::string& uid, bool isCreator, bool isDuello,
                                   const std::string& playWithFriend, const std::string& matchId) override;

 private:
  NetworkManager* _nm;
};
