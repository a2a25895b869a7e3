/*
 * Computes sound clips as sample buffers instead of loading them. Synthesize matches the clip
 * name, creates a Track of that clip's fixed length, mixes notes, noise and sweeps into it and
 * takes the buffer out once at the end. The Track's writers add to what is already there, so
 * sounds overlap freely and their order does not matter. Synthesize16 builds on that result,
 * converting it to integers and repeating it per channel.
 */
#include "platform/render/artwork/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"

namespace {

constexpr float kTau = 6.28318530718f;

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Note 69 is 440 Hz and twelve semitones double the pitch, so note 57 gives 220 Hz.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

class Track {
 public:
  Track(int frequency, double seconds) : _rate(frequency), _samples(static_cast<size_t>(seconds * frequency), 0.0f) {}

  // A note with a short attack and an exponential release over its length.
  void Note(float midi, double start, double length, Wave wave, float gain, float decay = 4) {
    float hz = MidiToHz(midi);
    size_t first = static_cast<size_t>(start * _rate);
    size_t count = static_cast<size_t>(length * _rate);
    // Samples beyond the buffer are dropped. A note that runs past the end therefore loses its
    // release and stops abruptly, so callers keep start + length within the clip.
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
      float t = static_cast<float>(i) / _rate;
      float phase = std::fmod(hz * t, 1.0f);
      float v = 0;
      switch (wave) {
        case Wave::Sine: v = std::sin(kTau * phase); break;
        case Wave::Triangle: v = 4 * std::fabs(phase - 0.5f) - 1; break;
        case Wave::Square: v = phase < 0.5f ? 0.6f : -0.6f; break;
        case Wave::Saw: v = (2 * phase - 1) * 0.7f; break;
        // The second partial, at 2.76 times the pitch, is not a whole multiple, which gives the
        // metallic ring; it fades by its own exp(-6t), leaving a purer tone.
        case Wave::Bell: v = std::sin(kTau * phase) + 0.4f * std::sin(kTau * std::fmod(hz * 2.76f * t, 1.0f)) * std::exp(-6 * t); break;
      }
      float attack = std::min(1.0f, t / 0.005f);
      float tail = static_cast<float>(count - i) / _rate;
      float release = std::min(1.0f, tail / 0.01f);  // no click at the end
      _samples[first + i] += v * gain * attack * release * std::exp(-decay * t);
    }
  }
  // Filtered noise (a card's swish), fading out.
  void Noise(double start, double length, float gain, float decay, unsigned seed) {
    size_t first = static_cast<size_t>(start * _rate), count = static_cast<size_t>(length * _rate);
    float low = 0;
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
      // The generator wraps in unsigned arithmetic and starts from the caller's seed, so a clip
      // comes out the same each time.
      seed = seed * 1664525u + 1013904223u;
      float white = ((seed >> 9) & 0x7FFF) / 16383.5f - 1;
      // A one-pole low-pass: each sample moves 35% of the way to the new noise value. The step is
      // per sample, so a higher rate gives a brighter swish.
      low += (white - low) * 0.35f;
      float t = static_cast<float>(i) / _rate;
      _samples[first + i] += low * gain * std::exp(-decay * t) * std::min(1.0f, t / 0.002f);
    }
  }
  // A pitch sweep (a slide up or down).
  void Sweep(float fromHz, float toHz, double start, double length, float gain) {
    size_t first = static_cast<size_t>(start * _rate), count = static_cast<size_t>(length * _rate);
    float phase = 0;
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
      float k = static_cast<float>(i) / count;
      // The phase is accumulated because the frequency changes from sample to sample; multiplying
      // the current frequency by the time would sweep too far.
      phase += (fromHz + (toHz - fromHz) * k) / _rate;
      float envelope = std::sin(3.14159265f * k);
      _samples[first + i] += std::sin(kTau * phase) * gain * envelope;
    }
  }
  std::vector<float> Take() {
    float peak = 0;
    for (float s : _samples) peak = std::max(peak, std::fabs(s));
    // Only loud mixes are scaled: a peak of 1.9 halves everything, while a quiet clip keeps its
    // level. The buffer is moved out, so the track must not be used after this.
    if (peak > 0.95f)
      for (float& s : _samples) s *= 0.95f / peak;
    return std::move(_samples);
  }

 private:
  int _rate;
  std::vector<float> _samples;
};

// C major, the chords of I - vi - IV - V, root notes in MIDI.
void MusicBars(Track& track, double start, int bars, bool opening) {
  const float roots[4] = {48, 45, 41, 43};
  // Semitones from root to third; only the second chord is minor, hence its 3.
  const float thirds[4] = {4, 3, 4, 4};
  const float melody[16] = {76, 79, 81, 79, 76, 72, 74, 76, 77, 76, 74, 72, 74, 71, 72, 74};
  const double beat = 0.5;
  for (int bar = 0; bar < bars; ++bar) {
    int chord = bar % 4;
    double t0 = start + bar * 4 * beat;
    float root = roots[chord];
    // The bass alternates root and fifth an octave down: 36, 43, 36, 43 under the first chord.
    for (int b = 0; b < 4; ++b) track.Note(root - 12 + (b % 2 ? 7 : 0), t0 + b * beat, beat, Wave::Triangle, 0.22f, 3);
    for (float interval : {0.0f, thirds[chord], 7.0f})
      track.Note(root + 12 + interval, t0, 4 * beat, Wave::Sine, opening ? 0.06f : 0.08f, 0.6f);
    // The opening holds the melody back for two bars. The index follows the bar number, so the
    // tune then enters at melody[8], still matched to its chord; eight bars play all sixteen notes
    // twice.
    if (!opening || bar >= 2)
      for (int n = 0; n < 4; ++n) track.Note(melody[(bar * 4 + n) % 16], t0 + n * beat, beat * 0.9, Wave::Bell, 0.16f, 3);
    for (int b = 0; b < 8; ++b) track.Noise(t0 + b * beat / 2, 0.04, b % 2 ? 0.03f : 0.05f, 60, 97u + b);
  }
}

}  // namespace

std::vector<float> ClipSynthesizer::Synthesize(const std::string& clip, int frequency) {
  if (frequency <= 0) return {};
  namespace C = AudioClips;
  if (clip == C::Card) {
    Track t(frequency, 0.15);
    t.Noise(0, 0.15, 0.7f, 28, 11);
    t.Note(40, 0, 0.08, Wave::Sine, 0.5f, 40);
    return t.Take();
  }
  if (clip == C::PistiMe) {
    Track t(frequency, 1.2);
    const float notes[] = {72, 76, 79, 84};
    // Each note rings to the end of the clip, so the arpeggio piles up into a chord; the last one
    // switches to a slower-fading bell.
    for (int i = 0; i < 4; ++i) t.Note(notes[i], i * 0.12, 1.2 - i * 0.12, i == 3 ? Wave::Bell : Wave::Square, 0.22f, i == 3 ? 2.5f : 6);
    t.Note(88, 0.36, 0.84, Wave::Bell, 0.18f, 3);
    return t.Take();
  }
  if (clip == C::PistiOpponent) {
    Track t(frequency, 1.2);
    const float notes[] = {57, 53, 50};
    for (int i = 0; i < 3; ++i) t.Note(notes[i], i * 0.18, 1.2 - i * 0.18, Wave::Triangle, 0.35f, 3);
    t.Note(38, 0.36, 0.84, Wave::Sine, 0.3f, 2);
    return t.Take();
  }
  if (clip == C::Button) {
    Track t(frequency, 0.08);
    t.Note(86, 0, 0.08, Wave::Sine, 0.5f, 45);
    return t.Take();
  }
  if (clip == C::Win) {
    Track t(frequency, 2.0);
    const float notes[] = {67, 72, 76, 79, 76, 79};
    const double at[] = {0, 0.15, 0.3, 0.45, 0.7, 0.85};
    for (int i = 0; i < 6; ++i) t.Note(notes[i], at[i], 0.3, Wave::Square, 0.18f, 4);
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) t.Note(n, 1.05, 0.95, Wave::Bell, 0.14f, 2);
    return t.Take();
  }
  if (clip == C::Lose) {
    Track t(frequency, 2.0);
    const float notes[] = {55, 54, 53};
    // Notes start 0.4 s apart but last 0.42 s, so the next one is already sounding while the last
    // one releases.
    for (int i = 0; i < 3; ++i) t.Note(notes[i], i * 0.4, 0.42, Wave::Saw, 0.25f, 1.5f);
    t.Sweep(MidiToHz(52), MidiToHz(50), 1.2, 0.8, 0.3f);
    return t.Take();
  }
  if (clip == C::DailyBonus) {
    Track t(frequency, 1.5);
    for (int i = 0; i < 8; ++i) t.Note(72 + i * 2 + (i > 3 ? 1 : 0), i * 0.08, 1.5 - i * 0.08, Wave::Bell, 0.14f, 3);
    t.Sweep(600, 1800, 0, 0.6, 0.08f);
    return t.Take();
  }
  if (clip == C::MmTick) {
    Track t(frequency, 0.05);
    t.Note(96, 0, 0.05, Wave::Triangle, 0.4f, 80);
    return t.Take();
  }
  if (clip == C::MmFound) {
    Track t(frequency, 0.8);
    t.Note(76, 0, 0.8, Wave::Bell, 0.3f, 3);
    t.Note(83, 0.16, 0.64, Wave::Bell, 0.3f, 3);
    return t.Take();
  }
  if (clip == C::LobbyMusic) {
    Track t(frequency, 8.0);
    MusicBars(t, 0, 4, true);
    return t.Take();
  }
  if (clip == C::LobbyMusicLoop) {
    Track t(frequency, 16.0);
    // Eight bars of 2 s fill the 16 s exactly, and the chords repeat every four bars, so the end
    // leads back into the first chord.
    MusicBars(t, 0, 8, false);
    return t.Take();
  }
  return {};
}

std::vector<int16_t> ClipSynthesizer::Synthesize16(const std::string& clip, int frequency, int channels) {
  std::vector<float> mono = Synthesize(clip, frequency);
  channels = std::max(1, channels);
  std::vector<int16_t> out;
  out.reserve(mono.size() * channels);
  for (float s : mono) {
    // Scaling by 32767 keeps both signs in range: 1 becomes 32767 and -1 becomes -32767.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}
