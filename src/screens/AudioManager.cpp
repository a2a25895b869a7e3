/*
 * Turns bus events into sound along two separate paths. Effect events go through PlayEffect, which
 * checks the sound switch, and play on audioSource. Music events and switch changes start or fade
 * audioSourceForMain, and _fade holds the running fade so that a new start or a new fade can
 * cancel it. The switch is read from the preferences on enable and then follows
 * UpdateSoundSettingsEvent in memory.
 */
#include "screens/AudioManager.h"

#include "core/events/ButtonSoundEvent.h"
#include "core/events/CardSoundEvent.h"
#include "core/events/DailyBonusSoundEvent.h"
#include "core/events/LostGameSoundEvent.h"
#include "core/events/PistiSoundEvent.h"
#include "core/events/PlayMainMusicEvent.h"
#include "core/events/PlayMmFoundSoundEvent.h"
#include "core/events/PlayMmTickSoundEvent.h"
#include "core/events/UpdateSoundSettingsEvent.h"
#include "core/events/WinGameSoundEvent.h"
#include "core/utils/Constants.h"
#include "platform/audio/AudioSource.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/AudioSourceExtensions.h"

void AudioManager::OnEnable() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &AudioManager::CardSound);
  bus.Subscribe(this, &AudioManager::PistiSound);
  bus.Subscribe(this, &AudioManager::ButtonSound);
  bus.Subscribe(this, &AudioManager::WinGameSound);
  bus.Subscribe(this, &AudioManager::LostGameSound);
  bus.Subscribe(this, &AudioManager::DailyBonusSound);
  bus.Subscribe(this, &AudioManager::MmTickSound);
  bus.Subscribe(this, &AudioManager::MmFoundSound);
  bus.Subscribe(this, &AudioManager::PlayMainMusicFlow);
  bus.Subscribe(this, &AudioManager::UpdateSoundSettings);
  // A missing preference counts as on; a stored value other than SWITCH_ON counts as off.
  _isSoundOpen = PlayerPrefs::GetString(Utils::Constants::SOUND_KEY, Utils::Constants::SWITCH_ON) ==
                 Utils::Constants::SWITCH_ON;
}

// Does not look at the switch itself: the two handlers below check it before they call, and a
// direct caller has to do the same.
void AudioManager::PlayMainMusic() {
  if (!audioSourceForMain) return;
  // A fade still running would silence and stop the music that starts now.
  StopTask(_fade);
  // A fade stopped midway never reaches the step that restores the volume, so full volume is set
  // here.
  audioSourceForMain->SetVolume(1);
  audioSourceForMain->Stop();
  audioSourceForMain->PlayOneShot(mainMusic);
  // The source's own clip carries on exactly where the opening ends.
  audioSourceForMain->PlayScheduled(Time::time() + audioSourceForMain->ClipLength(mainMusic));
}

void AudioManager::FadeOutMusic() {
  // Two fades at once would both lower the same source, and the second would take a half-faded
  // volume as its start.
  StopTask(_fade);
  _fade = Utils::AudioSourceExtensions::FadeOut(audioSourceForMain, this, kFadeOutSeconds);
}

void AudioManager::PlayEffect(const std::string& clip) {
  if (_isSoundOpen && audioSource) audioSource->PlayOneShot(clip);
}

void AudioManager::CardSound(const Events::CardSoundEvent&) { PlayEffect(cardSound); }

void AudioManager::PistiSound(const Events::PistiSoundEvent& e) {
  PlayEffect(e.IsOppositePisti() ? pistiSound : oppositePistiSound);
}

void AudioManager::ButtonSound(const Events::ButtonSoundEvent&) { PlayEffect(buttonSound); }

void AudioManager::WinGameSound(const Events::WinGameSoundEvent&) { PlayEffect(winGameSound); }

void AudioManager::LostGameSound(const Events::LostGameSoundEvent&) { PlayEffect(lostGameSound); }

void AudioManager::DailyBonusSound(const Events::DailyBonusSoundEvent&) { PlayEffect(dailyBonusSound); }

void AudioManager::MmTickSound(const Events::PlayMmTickSoundEvent&) { PlayEffect(matchmakingTickSound); }

void AudioManager::MmFoundSound(const Events::PlayMmFoundSoundEvent&) { PlayEffect(mmFoundSound); }

void AudioManager::PlayMainMusicFlow(const Events::PlayMainMusicEvent& e) {
  // With sound off a stop request is dropped too; the music was already told to fade when the
  // switch went off.
  if (!_isSoundOpen) return;
  if (e.IsStop())
    FadeOutMusic();
  else
    PlayMainMusic();
}

void AudioManager::UpdateSoundSettings(const Events::UpdateSoundSettingsEvent& e) {
  _isSoundOpen = e.IsSoundOpen();
  // Switching on starts the music from its opening, even if it was already playing.
  if (_isSoundOpen)
    PlayMainMusic();
  else
    FadeOutMusic();
}
