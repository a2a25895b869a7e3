#pragma once
// The sound output the game plays through. A source is a named channel group ("effects",
// "music"): its volume applies to everything it plays, and plays on one source may overlap.
// Headless runs and tests use RecordingAudioDevice; window builds plug in a mixer-backed device.
// Times are seconds of the virtual clock (Time::time()), the "audio clock" of the game.
#include <string>

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;

  // Plays `clip` (a name of AudioClips.h) on `source`, `delay` seconds from now; with `loop` it
  // repeats until the source is stopped. Earlier plays of the source go on.
  virtual void Play(const std::string& source, const std::string& clip, bool loop, double delay) = 0;
  // Stops every play of `source`, scheduled ones included.
  virtual void Stop(const std::string& source) = 0;
  // 0 (silent) to 1 (full); applies at once to what the source is playing.
  virtual void SetVolume(const std::string& source, float volume) = 0;
  virtual float Volume(const std::string& source) const = 0;
  // Whether something of `source` is sounding now.
  virtual bool IsPlaying(const std::string& source) const = 0;
  // Length of one play of `clip` in seconds; 0 when the clip is unknown.
  virtual double ClipLength(const std::string& clip) const = 0;
};
