/*
 * Passes both calls on to the NetworkManager given at construction; without one, the socket is
 * null and the match call yields an already completed false.
 */
#include "MessageNetwork.h"

#include "net/NetworkManager.h"

std::shared_ptr<ISocket> MessageNetwork::Socket() const { return _nm ? _nm->GameSocket() : nullptr; }

Future<bool> MessageNetwork::PlayMatchWithFriend(int roomId, const std::string& uid, bool isCreator, bool isDuello,
                                                 const std::string& playWithFriend, const std::string& matchId) {
  if (!_nm) return MakeReadyFuture<bool>(false);
  return _nm->PlayMatchWithFriend(roomId, uid, isCreator, isDuello, playWithFriend, matchId);
}
