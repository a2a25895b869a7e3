#pragma once
// One row of the invite list: a friend's picture, name and status label, and the button that
// invites the friend to the table the player waits at. Cloned from a template for every row.
#include <cstdint>
#include <functional>
#include <string>

#include "core/PlayerStatus.h"
#include "platform/scene/Color.h"
#include "platform/scene/Behaviour.h"

class Text;
class Image;
class Button;
class GameObject;

class InviteFriendRow : public Cloneable<InviteFriendRow, Behaviour> {
 public:
  static inline const std::string IN_GAME = "OYUN OYNUYOR";
  static inline const std::string COUNTING_CHIPS = "ÇİP HESAPLANIYOR";
  static inline const std::string FEW_CHIPS = "ÇİPİ AZ";
  static inline const std::string OFFLINE = "ÇEVİRİMDIŞI";
  static inline const std::string INVITED = "DAVET GÖNDERİLDİ";

  Image* pp = nullptr;
  GameObject* dark = nullptr;
  GameObject* light = nullptr;
  Text* username = nullptr;
  Text* offOnStatus = nullptr;
  Button* invite = nullptr;
  // Loads a picture address into an image (the image cache); null: pictures are not loaded.
  std::function<void(const std::string& url, Image* image)> getImage;

  // `chip`: decimal text, "" or "-1" when the friend's chips are not known yet.
  void Initialize(int index, const std::string& ppUrl, const std::string& name, PlayerStatus state,
                  const std::string& uid, const std::string& chip);
  void SetState(PlayerStatus state);
  // The invite list's look: an online friend shows the invite button, or "ÇİPİ AZ" when the
  // friend's chips do not reach the current room.
  void SwitchForInviteList(PlayerStatus state, bool isNotEnoughChip);
  // The invite button: "DAVET GÖNDERİLDİ" and PlayWithFriendFromList (current bet and room).
  void SendInvite();

  PlayerStatus State() const { return _state; }
  const std::string& Uid() const { return _uid; }
  std::int32_t Chip() const { return _chip; }

  void RemapReferences(const CloneMap& map) override;

 private:
  void ShowLabel(const std::string& text, Color color);
  void HideLabel();
  void SetInviteShown(bool shown);

  PlayerStatus _state = PlayerStatus::Offline;
  std::string _uid;
  std::int32_t _chip = -1;
  std::string _ppUrl;
  std::string _username;
};
