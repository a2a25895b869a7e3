#pragma once
// The silent device of headless runs and tests: it plays nothing and records every play with the
// virtual time it was asked for and the time it starts, so tests can check which clip each sound
// event chose and when the music was scheduled.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/IAudioDevice.h"

class RecordingAudioDevice : public IAudioDevice {
 public:
  struct PlayRecord {
    std::string source;
    std::string clip;
    bool loop = false;
    double requestedAt = 0;  // virtual time of the Play call
    double startsAt = 0;     // requestedAt + delay
    bool stopped = false;    // Stop() on its source came after it
    double stoppedAt = 0;
  };

  // Known clips get the lengths documented in AudioClips.h.
  RecordingAudioDevice();

  void Play(const std::string& source, const std::string& clip, bool loop, double delay) override;
  void Stop(const std::string& source) override;
  void SetVolume(const std::string& source, float volume) override;
  float Volume(const std::string& source) const override;
  bool IsPlaying(const std::string& source) const override;
  double ClipLength(const std::string& clip) const override;

  void SetClipLength(const std::string& clip, double seconds) { _lengths[clip] = seconds; }
  const std::vector<PlayRecord>& Plays() const { return _plays; }
  // The clips played on `source`, in call order.
  std::vector<std::string> ClipsOn(const std::string& source) const;
  void ClearRecords() { _plays.clear(); }

 private:
  std::map<std::string, double> _lengths;
  std::map<std::string, float> _volumes;
  std::vector<PlayRecord> _plays;
};
