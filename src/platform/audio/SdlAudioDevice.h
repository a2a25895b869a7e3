#pragma once
// The audio device of window builds: SDL2_mixer plays the game's clips, synthesised at start by
// ClipSynthesizer. Sources are groups of mixer channels; plays asked for later (a delay) start
// when the virtual clock reaches their time, checked once a frame.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/IAudioDevice.h"
#include "platform/loop/Result.h"

struct Mix_Chunk;

class SdlAudioDevice : public IAudioDevice {
 public:
  // Opens the sound output (SDL's audio driver: SDL_AUDIODRIVER chooses) and synthesises every
  // clip of AudioClips.h; an error when there is no sound output (keep the silent device then).
  static Result<std::unique_ptr<SdlAudioDevice>> Open();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(const std::string& source, const std::string& clip, bool loop, double delay) override;
  void Stop(const std::string& source) override;
  void SetVolume(const std::string& source, float volume) override;
  float Volume(const std::string& source) const override;
  bool IsPlaying(const std::string& source) const override;
  double ClipLength(const std::string& clip) const override;

  // Starts the scheduled plays that are due; the device calls it every frame itself.
  void StartDuePlays();

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    std::vector<int16_t> samples;  // the chunk plays from these (stereo, interleaved)
    double seconds = 0;
  };
  struct Scheduled {
    std::string source;
    std::string clip;
    bool loop = false;
    double startsAt = 0;
  };

  SdlAudioDevice() = default;
  void StartNow(const std::string& source, const std::string& clip, bool loop);
  // The clips are synthesised on a worker thread started by Open, so the game (and its login)
  // starts without waiting for them; the first use of a clip waits for that thread if it has not
  // finished yet and hands the samples to the mixer.
  void TakeClips() const;

  int _frequency = 44100;
  int _channels = 2;
  mutable std::future<std::map<std::string, std::vector<int16_t>>> _synthesis;
  mutable std::map<std::string, Clip> _clips;
  std::map<std::string, float> _volumes;
  std::map<int, std::string> _channelSource;  // the source that last played on each channel
  std::vector<Scheduled> _scheduled;
  int _frameHandler = 0;
  bool _audioStarted = false;
  bool _mixerOpen = false;
};
