/*
 * Drives the audio manager and the sound button through bus events, direct calls and clicks, then
 * reads back what reached a recording device. Effects and music go to two separate sources on that
 * device, so the tests can tell them apart by source name. Whether sound is on is kept in the
 * "is_open_sound" preference, and an UpdateSoundSettingsEvent changes it for a running manager.
 * Fades and scheduled starts follow the MainLoop clock, which the tests advance themselves.
 */
#include "Fakes.h"
#include "ScreensFixture.h"
#include "core/events/ButtonSoundEvent.h"
#include "core/events/CardSoundEvent.h"
#include "core/events/DailyBonusSoundEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/LostGameSoundEvent.h"
#include "core/events/PistiSoundEvent.h"
#include "core/events/PlayMainMusicEvent.h"
#include "core/events/PlayMmFoundSoundEvent.h"
#include "core/events/PlayMmTickSoundEvent.h"
#include "core/events/UpdateSoundSettingsEvent.h"
#include "core/events/WinGameSoundEvent.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "screens/AudioManager.h"
#include "screens/AudioSourceExtensions.h"
#include "screens/SoundButton.h"
#include "screens/UIManager.h"

using namespace screens_test;

namespace {

class AudioManagerTest : public ScreensFixture {
 protected:
  // The audio manager as the scene has it: enabled once the preference is in place.
  AudioManager* Enable() {
    // The object is created inactive so that both sources are assigned before activation enables
    // the manager. A test that needs a different preference has to store it before calling this.
    GameObject* host = Object("Audio", nullptr, false);
    audio = host->AddComponent<AudioManager>();
    audio->audioSource = &effects;
    audio->audioSourceForMain = &music;
    host->SetActive(true);
    return audio;
  }

  std::vector<std::string> Effects() const { return device.ClipsOn("effects"); }
  std::vector<std::string> Music() const { return device.ClipsOn("music"); }

  // Declared before the two sources, which are constructed with its address.
  RecordingAudioDevice device;
  AudioSource effects{&device, "effects"};
  AudioSource music{&device, "music"};
  AudioManager* audio = nullptr;

  void SetUp() override {
    ScreensFixture::SetUp();
    // The music source itself carries the looping body. The opening is a separate clip that is
    // played ahead of it on the same source.
    music.clip = AudioClips::LobbyMusicLoop;
    music.loop = true;
  }
};

}  // namespace

TEST_F(AudioManagerTest, EachSoundEventPlaysItsClipOnTheEffectsSource) {
  Enable();
  struct Case {
    std::function<void()> post;
    std::string clip;
  };
  // Wraps an event of any type in a callable without arguments, so that different event types fit
  // in one table. The event is captured by value and therefore outlives the call that made it.
  auto post = [](auto event) { return [event] { EventBus::Instance().Post(event); }; };
  const std::vector<Case> cases = {
      {post(Events::CardSoundEvent()), "card"},
      {post(Events::PistiSoundEvent(true)), "pisti_me"},
      {post(Events::PistiSoundEvent(false)), "pisti_opponent"},
      {post(Events::ButtonSoundEvent()), "button"},
      {post(Events::WinGameSoundEvent()), "win"},
      {post(Events::LostGameSoundEvent()), "lose"},
      {post(Events::DailyBonusSoundEvent()), "daily_bonus"},
      {post(Events::PlayMmTickSoundEvent()), "mm_tick"},
      {post(Events::PlayMmFoundSoundEvent()), "mm_found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Records accumulate on the device, so they are cleared to leave only this case's clip for the
    // comparison.
    device.ClearRecords();
    c.post();
    EXPECT_EQ(Effects(), std::vector<std::string>{c.clip});
    EXPECT_TRUE(Music().empty());
  }
  // Effects overlap: a second card while the first still sounds is played too.
  device.ClearRecords();
  EventBus::Instance().Post(Events::CardSoundEvent());
  EventBus::Instance().Post(Events::CardSoundEvent());
  EXPECT_EQ(Effects().size(), 2u);
}

TEST_F(AudioManagerTest, LobbyMusicPlaysItsOpeningThenItsBodyExactlyWhenTheOpeningEnds) {
  Enable();
  // Moves the clock off zero, so a body scheduled at the opening's length alone, without adding
  // the current time, would fail the check below.
  MainLoop::Instance().RunFor(1);
  audio->PlayMainMusic();
  ASSERT_EQ(Music(), (std::vector<std::string>{"lobby_music", "lobby_music_loop"}));
  const auto& plays = device.Plays();
  // The body's start is the opening's start plus its clip length, which leaves neither a gap nor
  // an overlap.
  EXPECT_DOUBLE_EQ(plays[1].startsAt, plays[0].startsAt + device.ClipLength("lobby_music"));
  EXPECT_TRUE(plays[1].loop);
  // Starting again stops what played before.
  audio->PlayMainMusic();
  EXPECT_TRUE(device.Plays()[0].stopped);
  // Play 1 is the body that was still waiting for its start. It has to be stopped along with the
  // opening, or it would come in over the new music. Play 2 is the new opening.
  EXPECT_TRUE(device.Plays()[1].stopped);
  EXPECT_FALSE(device.Plays()[2].stopped);
}

TEST_F(AudioManagerTest, WithSoundOffNeitherMusicNorEffectsPlayAndSwitchingOnStartsTheMusic) {
  // Stored before Enable, so the manager starts with sound off.
  PlayerPrefs::SetString("is_open_sound", "0");
  Enable();
  UIManager* ui = Object("UI")->AddComponent<UIManager>();
  EventBus::Instance().Post(LoginResponse());  // the screen flow starts the music at login
  EventBus::Instance().Post(Events::CardSoundEvent());
  EventBus::Instance().Post(Events::PlayMainMusicEvent(true));
  EXPECT_TRUE(device.Plays().empty());
  EXPECT_NE(ui, nullptr);

  // Switching on starts the music by itself; no new login or music event is needed.
  EventBus::Instance().Post(Events::UpdateSoundSettingsEvent(true));
  EXPECT_EQ(Music(), (std::vector<std::string>{"lobby_music", "lobby_music_loop"}));
  EXPECT_TRUE(music.isPlaying());
  EventBus::Instance().Post(Events::CardSoundEvent());
  EXPECT_EQ(Effects(), std::vector<std::string>{"card"});
}

TEST_F(AudioManagerTest, SwitchingSoundOffFadesTheMusicOverHalfASecondAndKeepsFullVolumeForLater) {
  Enable();
  audio->PlayMainMusic();
  EventBus::Instance().Post(Events::UpdateSoundSettingsEvent(false));
  MainLoop::Instance().RunFor(0.25);
  // Halfway through the half-second fade the volume is about 0.5. The tolerance allows for the
  // fade moving in frame steps.
  EXPECT_NEAR(music.volume(), 0.5f, 0.05f);
  EXPECT_TRUE(music.isPlaying());
  MainLoop::Instance().RunFor(0.3);
  EXPECT_FALSE(music.isPlaying());
  // Once the music has stopped the volume goes back to 1, since otherwise the next start would be
  // silent.
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
  EventBus::Instance().Post(Events::CardSoundEvent());
  EXPECT_TRUE(Effects().empty());
}

TEST_F(AudioManagerTest, SwitchingBackOnDuringTheFadeKeepsTheNewMusicPlaying) {
  Enable();
  audio->PlayMainMusic();
  EventBus::Instance().Post(Events::UpdateSoundSettingsEvent(false));
  MainLoop::Instance().RunFor(0.2);
  // The fade began 0.2 seconds ago and would stop the source at 0.5. Running one more second
  // passes that moment, so a fade left running would silence the new music or leave it quiet.
  EventBus::Instance().Post(Events::UpdateSoundSettingsEvent(true));
  MainLoop::Instance().RunFor(1);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
}

TEST_F(AudioManagerTest, StopEventFadesTheMusicOut) {
  Enable();
  // The flag means stop: false starts the music and true fades it out.
  EventBus::Instance().Post(Events::PlayMainMusicEvent(false));
  EXPECT_TRUE(music.isPlaying());
  EventBus::Instance().Post(Events::PlayMainMusicEvent(true));
  // The stop is not immediate: the music still sounds until the fade has run, which the 0.6
  // seconds below cover.
  EXPECT_TRUE(music.isPlaying());
  MainLoop::Instance().RunFor(0.6);
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioManagerTest, FadeOutLowersFromTheCurrentVolumeAndRestoresIt) {
  GameObject* host = Object("Host");
  // FadeOut needs a Behaviour as its owner, and the sound button serves only as that here.
  Behaviour* owner = host->AddComponent<SoundButton>();
  music.SetVolume(0.8f);
  music.Play();
  Utils::AudioSourceExtensions::FadeOut(&music, owner, 1.0f);
  MainLoop::Instance().RunFor(0.5);
  // Half of the one-second fade takes 0.8 down to 0.4, so the fade is relative to the starting
  // volume. Afterwards 0.8 is restored, not 1.
  EXPECT_NEAR(music.volume(), 0.4f, 0.03f);
  MainLoop::Instance().RunFor(0.6);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
}

TEST_F(AudioManagerTest, SoundButtonFlipsTheSettingAndItReadsBackAfterARestart) {
  GameObject* buttonObject = Object("SoundButton");
  auto* button = buttonObject->AddComponent<SoundButton>();
  button->open = Object("On", buttonObject);
  button->close = Object("Off", buttonObject);
  button->button = buttonObject->AddComponent<Button>();
  Frames();  // Start binds the button and shows the look
  EXPECT_TRUE(button->open->activeSelf());
  EXPECT_FALSE(button->close->activeSelf());

  Recorder<Events::UpdateSoundSettingsEvent> change;
  button->button->Click();
  // One click has to post a single event, store "0" and swap the two looks, all before the next
  // frame.
  ASSERT_EQ(change.count, 1);
  EXPECT_FALSE(change.last->IsSoundOpen());
  EXPECT_EQ(PlayerPrefs::GetString("is_open_sound"), "0");
  EXPECT_FALSE(button->open->activeSelf());
  EXPECT_TRUE(button->close->activeSelf());

  // A restart: the preference is read again from the store by a new button and audio manager.
  PlayerPrefs::Close();
  // Opening the same database file again means the value must come from storage and not from
  // memory.
  PlayerPrefs::Open(Application::PersistentDataPath() + "/prefs.db");
  Scene::Reset();
  // Clearing the bus along with the scene keeps handlers of the old objects from answering events
  // meant for the new ones.
  EventBus::Instance().Clear();
  GameObject* again = Object("SoundButton");
  auto* second = again->AddComponent<SoundButton>();
  second->open = Object("On", again);
  second->close = Object("Off", again);
  Frames();
  EXPECT_FALSE(second->IsSoundOpen());
  EXPECT_TRUE(second->close->activeSelf());
  Enable();
  EXPECT_FALSE(audio->IsSoundOpen());
  // The settings panel writes the same preference: "1" reads back as on.
  PlayerPrefs::SetString("is_open_sound", "1");
  // The scene is emptied again because Enable builds a new manager, and it is that new one which
  // reads the changed preference.
  Scene::Reset();
  EventBus::Instance().Clear();
  Enable();
  EXPECT_TRUE(audio->IsSoundOpen());
}
