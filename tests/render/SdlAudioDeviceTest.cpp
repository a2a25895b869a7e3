/*
 * Opens an SDL audio device for each test and checks which named sources it reports as playing and
 * at what volume. SetUp opens the device and TearDown destroys it, with the MainLoop reset on both
 * sides so that no scheduled work crosses into another test. Delays run on the loop's virtual
 * clock, which the tests advance with RunFor instead of waiting.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/loop/MainLoop.h"

namespace render_test {
namespace {

// SDL's dummy driver: a real mixer with no speaker, so the test runs anywhere.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoop::Instance().Reset();
    // SDL picks its driver when audio is initialised, so the variable has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = SdlAudioDevice::Open();
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    device = std::move(opened.value());
  }
  void TearDown() override {
    device.reset();
    unsetenv("SDL_AUDIODRIVER");
    MainLoop::Instance().Reset();
  }
  std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, ClipsAreSynthesisedWithTheirLengthsAndUnknownOnesAreSilent) {
  EXPECT_NEAR(device->ClipLength(AudioClips::LobbyMusic), 8.0, 0.01);
  EXPECT_NEAR(device->ClipLength(AudioClips::Card), 0.15, 0.01);
  EXPECT_EQ(device->ClipLength("nothing"), 0);
  device->Play("effects", "nothing", true, 0);
  EXPECT_FALSE(device->IsPlaying("effects"));
}

TEST_F(SdlAudioDeviceTest, AStopEndsOnlyThatSourcesPlaysScheduledOnesToo) {
  device->Play("music", AudioClips::LobbyMusicLoop, true, 0);
  device->Play("effects", AudioClips::Win, true, 0);
  // Starts 5 seconds from now, so the RunFor(6) below would pass its start if Stop had not
  // cancelled it.
  device->Play("music", AudioClips::LobbyMusic, false, 5);
  EXPECT_TRUE(device->IsPlaying("music"));
  device->Stop("music");
  EXPECT_FALSE(device->IsPlaying("music"));
  EXPECT_TRUE(device->IsPlaying("effects"));
  MainLoop::Instance().RunFor(6);
  EXPECT_FALSE(device->IsPlaying("music"));  // the scheduled opening went with the stop
}

TEST_F(SdlAudioDeviceTest, ADelayedPlayStartsWhenTheVirtualClockReachesIt) {
  AudioSource music(device.get(), "music");
  music.clip = AudioClips::LobbyMusicLoop;
  music.loop = true;
  music.PlayScheduled(2.0);
  MainLoop::Instance().RunFor(1.5);
  EXPECT_FALSE(device->IsPlaying("music"));
  // The clock now stands at 2.5 seconds, past the start at 2.0; the check before it was made at
  // 1.5.
  MainLoop::Instance().RunFor(1.0);
  EXPECT_TRUE(device->IsPlaying("music"));
}

TEST_F(SdlAudioDeviceTest, VolumesBelongToTheirSourceAndAreClamped) {
  AudioSource effects(device.get(), "effects");
  device->SetVolume("music", 0.25f);
  // A volume above the range reads back as 1, which is also what a source reads when none was set.
  device->SetVolume("effects", 3);
  EXPECT_FLOAT_EQ(device->Volume("music"), 0.25f);
  EXPECT_FLOAT_EQ(device->Volume("effects"), 1);
  EXPECT_FLOAT_EQ(device->Volume("other"), 1);
}

}  // namespace
}  // namespace render_test
