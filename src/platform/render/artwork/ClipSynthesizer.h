#pragma once
// The game's sound clips, synthesised from notes (no recordings ship): short effects with quick
// envelopes and the two parts of the lobby music (an 8-second opening and a 16-second body that
// loops seamlessly, both at 120 beats a minute). Lengths match AudioClips.h.
#include <cstdint>
#include <string>
#include <vector>

class ClipSynthesizer {
 public:
  // Mono samples in -1..1 at `frequency`; empty for a name that is not a clip.
  static std::vector<float> Synthesize(const std::string& clip, int frequency);
  // The same as 16-bit samples, each repeated for `channels` channels (interleaved).
  static std::vector<int16_t> Synthesize16(const std::string& clip, int frequency, int channels);
};
