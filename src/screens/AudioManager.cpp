#include "screens/AudioManager.h"

void AudioManager::PlayMainMusic() {}
void AudioManager::CardSound(const Events::CardSoundEvent&) {}
void AudioManager::PistiSound(const Events::PistiSoundEvent&) {}
void AudioManager::ButtonSound(const Events::ButtonSoundEvent&) {}
void AudioManager::WinGameSound(const Events::WinGameSoundEvent&) {}
void AudioManager::LostGameSound(const Events::LostGameSoundEvent&) {}
void AudioManager::DailyBonusSound(const Events::DailyBonusSoundEvent&) {}
void AudioManager::MmTickSound(const Events::PlayMmTickSoundEvent&) {}
void AudioManager::MmFoundSound(const Events::PlayMmFoundSoundEvent&) {}
void AudioManager::PlayMainMusicFlow(const Events::PlayMainMusicEvent&) {}
void AudioManager::UpdateSoundSettings(const Events::UpdateSoundSettingsEvent&) {}
void AudioManager::PlayEffect(const std::string&) {}
void AudioManager::FadeOutMusic() {}
