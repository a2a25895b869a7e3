#pragma once
// One audio source of the scene (the effects source, the music source): a named channel group on
// the device with its own clip, loop flag and volume. Without a device it is silent but keeps
// its volume, so fades and settings behave the same.
#include <string>

class IAudioDevice;

class AudioSource {
 public:
  AudioSource(IAudioDevice* device, std::string name);

  // The source's own clip and whether it loops (set in the scene).
  std::string clip;
  bool loop = false;

  float volume() const { return _volume; }
  void SetVolume(float volume);
  // Plays the own clip now.
  void Play();
  // Plays `clip` once, beside whatever the source already plays.
  void PlayOneShot(const std::string& oneShotClip);
  // Plays the own clip when the virtual clock reaches `time` (at once when it is past).
  void PlayScheduled(double time);
  void Stop();
  bool isPlaying() const;
  // Length of `clip` in seconds as the device knows it; 0 without a device.
  double ClipLength(const std::string& someClip) const;

  const std::string& name() const { return _name; }

 private:
  IAudioDevice* _device;
  std::string _name;
  float _volume = 1.0f;
};
