/*
 * Synthesizes clips as float samples and checks their length, loudness, loop seam and 16-bit form.
 * The recording device, which plays nothing, supplies the expected lengths, so timing measured
 * against it also holds for the synthesized sound.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/render/artwork/ClipSynthesizer.h"

namespace render_test {
namespace {

constexpr int kRate = 22050;

TEST(ClipSynthesizer, EveryClipLastsWhatTheSilentDeviceAssumesAndIsHeard) {
  RecordingAudioDevice silent;
  for (const char* clip : {AudioClips::Card, AudioClips::PistiMe, AudioClips::PistiOpponent, AudioClips::Button, AudioClips::Win,
                           AudioClips::Lose, AudioClips::DailyBonus, AudioClips::MmTick, AudioClips::MmFound, AudioClips::LobbyMusic,
                           AudioClips::LobbyMusicLoop}) {
    std::vector<float> samples = ClipSynthesizer::Synthesize(clip, kRate);
    // Samples divided by the rate give seconds; the tolerance of 0.01 s is about 220 samples at
    // this rate.
    EXPECT_NEAR(samples.size() / static_cast<double>(kRate), silent.ClipLength(clip), 0.01) << clip;
    float peak = 0;
    double energy = 0;
    for (float s : samples) {
      peak = std::max(peak, std::fabs(s));
      energy += s * s;
    }
    EXPECT_LE(peak, 1.0f) << clip;
    // This is the root mean square: a single spike in silence would pass a peak check but not this
    // one.
    EXPECT_GT(std::sqrt(energy / samples.size()), 0.01) << clip;
  }
  EXPECT_TRUE(ClipSynthesizer::Synthesize("no_such_clip", kRate).empty());
}

TEST(ClipSynthesizer, TheTwoPistiSoundsDifferAndTheMusicLoopMeetsItselfWithoutAClick) {
  EXPECT_NE(ClipSynthesizer::Synthesize(AudioClips::PistiMe, kRate), ClipSynthesizer::Synthesize(AudioClips::PistiOpponent, kRate));
  std::vector<float> loop = ClipSynthesizer::Synthesize(AudioClips::LobbyMusicLoop, kRate);
  ASSERT_FALSE(loop.empty());
  // When the clip repeats, the first sample follows the last, so a large step between them would
  // be heard.
  EXPECT_LT(std::fabs(loop.back() - loop.front()), 0.05f);
}

TEST(ClipSynthesizer, SixteenBitSamplesRepeatForEachChannel) {
  std::vector<float> mono = ClipSynthesizer::Synthesize(AudioClips::Button, kRate);
  std::vector<int16_t> stereo = ClipSynthesizer::Synthesize16(AudioClips::Button, kRate, 2);
  ASSERT_EQ(stereo.size(), mono.size() * 2);
  // Frame i of the stereo data sits at 2i and 2i + 1; every 97th frame is compared.
  for (size_t i = 0; i < mono.size(); i += 97) {
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    EXPECT_NEAR(stereo[2 * i] / 32767.0, mono[i], 1e-3);
  }
}

}  // namespace
}  // namespace render_test
