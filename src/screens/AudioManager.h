#pragma once
// Plays every sound of the game: the lobby music on its own source and the short effects on a
// second one, each chosen by the sound event posted on the bus. One switch (the "is_open_sound"
// preference) turns everything on or off.
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/scene/Behaviour.h"

class AudioSource;
class LoginResponse;
namespace Events {
class CardSoundEvent;
class PistiSoundEvent;
class ButtonSoundEvent;
class WinGameSoundEvent;
class LostGameSoundEvent;
class DailyBonusSoundEvent;
class PlayMmTickSoundEvent;
class PlayMmFoundSoundEvent;
class PlayMainMusicEvent;
class UpdateSoundSettingsEvent;
}  // namespace Events

class AudioManager : public Behaviour {
 public:
  static constexpr float kFadeOutSeconds = 0.5f;

  // Effects; the music (its own clip, set in the scene, continues the music).
  AudioSource* audioSource = nullptr;
  AudioSource* audioSourceForMain = nullptr;
  std::string mainMusic = AudioClips::LobbyMusic;
  std::string cardSound = AudioClips::Card;
  std::string pistiSound = AudioClips::PistiMe;
  std::string oppositePistiSound = AudioClips::PistiOpponent;
  std::string buttonSound = AudioClips::Button;
  std::string winGameSound = AudioClips::Win;
  std::string lostGameSound = AudioClips::Lose;
  std::string dailyBonusSound = AudioClips::DailyBonus;
  std::string matchmakingTickSound = AudioClips::MmTick;
  std::string mmFoundSound = AudioClips::MmFound;

  void PlayMainMusic();
  bool IsSoundOpen() const { return _isSoundOpen; }

  // Bus handlers.
  void CardSound(const Events::CardSoundEvent& e);
  void PistiSound(const Events::PistiSoundEvent& e);
  void ButtonSound(const Events::ButtonSoundEvent& e);
  void WinGameSound(const Events::WinGameSoundEvent& e);
  void LostGameSound(const Events::LostGameSoundEvent& e);
  void DailyBonusSound(const Events::DailyBonusSoundEvent& e);
  void MmTickSound(const Events::PlayMmTickSoundEvent& e);
  void MmFoundSound(const Events::PlayMmFoundSoundEvent& e);
  void PlayMainMusicFlow(const Events::PlayMainMusicEvent& e);
  void UpdateSoundSettings(const Events::UpdateSoundSettingsEvent& e);

 protected:
  void OnEnable() override;

 private:
  void PlayEffect(const std::string& clip);
  void FadeOutMusic();

  bool _isSoundOpen = true;
  TaskHandle _fade;
};
