#pragma once
// One row of the friend list (and of the invite list): the friend's picture, name and presence,
// and the button that invites the friend to a table both can afford.
#include <cstdint>
#include <functional>
#include <string>

#include "core/PlayerStatus.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"

class Button;
class GameObject;
class Image;
class NetworkManager;
class Text;

class FriendItemModel : public Cloneable<FriendItemModel, Behaviour> {
 public:
  // --- elements (set on the template) ----------------------------------------------------------
  Image* pp = nullptr;
  GameObject* dark = nullptr;
  GameObject* light = nullptr;
  Text* username = nullptr;
  Button* joinButton = nullptr;  // always hidden
  Button* invite = nullptr;
  Button* main = nullptr;
  Button* mainDark = nullptr;
  Text* offOnStatus = nullptr;
  Text* chip = nullptr;  // not written here
  Button* remove = nullptr;  // the friends panel only: end the friendship
  Button* block = nullptr;   // the friends panel only: block the player
  // --- hooks, set by whoever creates the row ---------------------------------------------------
  std::function<void(const std::string& url, Image* image)> getImage;
  // Opens the friend's profile (the profile screen); null: a tap on the row does nothing.
  std::function<void(const std::string& uid)> openProfile;
  // The remove and block buttons' actions; null (the invite list): the buttons are hidden.
  std::function<void(const std::string& uid)> removeFriend;
  std::function<void(const std::string& uid)> blockFriend;

  static constexpr Color kInGameColor{1, 0.5f, 0};

  // `chip`: decimal text; empty (or unreadable) means not received yet (-1).
  void Initialize(int index, const std::string& ppUrl, const std::string& name, PlayerStatus state,
                  const std::string& uid, const std::string& chip, bool openFromLobby, NetworkManager* nm);
  void SetState(PlayerStatus state);
  // The in-game invite list's own display (Online: "ÇİPİ AZ" or the invite button).
  void SwitchForInviteList(PlayerStatus state, bool isNotEnoughChip);
  void SendInvite();
  void OpenProfile(const std::string& uid, bool openFromLobby, NetworkManager* nm);
  // The room both players can sit at: the cheaper of the two rooms that suit each one's chips;
  // -1 when the friend cannot afford the cheapest room or either has no room.
  int PlayTogetherTableId() const;

  PlayerStatus State() const { return _state; }
  std::int32_t Chip() const { return _chip; }
  void SetChip(std::int32_t chip) { _chip = chip; }
  const std::string& Uid() const { return _uid; }
  const std::string& Username() const { return _username; }
  const std::string& PpUrl() const { return _ppUrl; }
  bool OpenFromLobby() const { return _openFromLobby; }

  // A chip text as the row keeps it: -1 when empty or not a whole number; a balance beyond 32
  // bits is kept as the largest 32-bit value.
  static std::int32_t ParseChip(const std::string& text);

  void RemapReferences(const CloneMap& map) override;

 private:
  void InviteAction();
  void ShowLabel(const std::string& text, Color color);

  PlayerStatus _state = PlayerStatus::Offline;
  std::string _uid;
  std::int32_t _chip = -1;
  std::string _ppUrl;
  std::string _username;
  bool _openFromLobby = true;
  NetworkManager* _nm = nullptr;
};
