/*
 * Passes plays, stops and volume changes to the device under the source's name, and keeps the
 * clamped volume here so that it can be read back without a device.
 */
#include "platform/audio/AudioSource.h"

#include <utility>

#include "platform/audio/IAudioDevice.h"
#include "platform/loop/Time.h"

AudioSource::AudioSource(IAudioDevice* device, std::string name) : _device(device), _name(std::move(name)) {
  if (_device) _device->SetVolume(_name, _volume);
}

void AudioSource::SetVolume(float volume) {
  _volume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (_device) _device->SetVolume(_name, _volume);
}

void AudioSource::Play() {
  if (_device && !clip.empty()) _device->Play(_name, clip, loop, 0);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
  if (_device && !oneShotClip.empty()) _device->Play(_name, oneShotClip, false, 0);
}

void AudioSource::PlayScheduled(double time) {
  // The device takes a delay, so the absolute time is turned into one: at clock 10, a time of 12.5
  // gives 2.5, while 9 gives -1 and so starts at once.
  double delay = time - Time::time();
  if (_device && !clip.empty()) _device->Play(_name, clip, loop, delay > 0 ? delay : 0);
}

void AudioSource::Stop() {
  if (_device) _device->Stop(_name);
}

bool AudioSource::isPlaying() const { return _device && _device->IsPlaying(_name); }

double AudioSource::ClipLength(const std::string& someClip) const {
  return _device ? _device->ClipLength(someClip) : 0;
}
