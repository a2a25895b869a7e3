/*
 * Plays synthesised clips on mixer channels and remembers which source last used each channel, so
 * that Stop and SetVolume can reach a source's sounds. Open starts the output and then a worker
 * that makes the samples; the first call that needs a clip collects them through TakeClips.
 * Delayed plays wait in a list that the Update phase handler goes through as the virtual clock
 * advances.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/Time.h"
#include "platform/render/artwork/ClipSynthesizer.h"

namespace {

constexpr int kChannels = 32;

const char* const kAllClips[] = {AudioClips::Card,   AudioClips::PistiMe,    AudioClips::PistiOpponent, AudioClips::Button,
                                 AudioClips::Win,    AudioClips::Lose,       AudioClips::DailyBonus,    AudioClips::MmTick,
                                 AudioClips::MmFound, AudioClips::LobbyMusic, AudioClips::LobbyMusicLoop};

// Scales 0..1 to the mixer's whole steps, 0 to 128: 0.3 gives 38.4, rounded to 38.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::Open() {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{std::string("no sound output: ") + SDL_GetError()};
  // Each flag is set only once its step has succeeded, so an early return destroys the device and
  // its destructor undoes just what was started.
  device->_audioStarted = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return Error{std::string("cannot open the sound output: ") + Mix_GetError()};
  device->_mixerOpen = true;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The samples are 16-bit and reach the mixer unconverted, so the format must match, and the
  // clips are made for the rate and channel count reported here.
  if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS)
    return Error{"the sound output does not take 16-bit samples"};
  device->_frequency = frequency;
  Mix_AllocateChannels(kChannels);
  device->_channels = channels;
  // The worker captures two numbers by value and returns its own map, so it shares no state with
  // the device and needs no lock.
  device->_synthesis = std::async(std::launch::async, [frequency, channels] {
    std::map<std::string, std::vector<int16_t>> made;
    for (const char* name : kAllClips) made[name] = ClipSynthesizer::Synthesize16(name, frequency, channels);
    return made;
  });
  // Returning the unique_ptr moves ownership but not the object, so this pointer stays good until
  // the destructor removes the handler.
  SdlAudioDevice* raw = device.get();
  device->_frameHandler = MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Update, [raw](float) { raw->StartDuePlays(); });
  return device;
}

void SdlAudioDevice::TakeClips() const {
  // Taking the result leaves the future invalid, so the clips are loaded once and later calls
  // return here.
  if (!_synthesis.valid()) return;
  for (auto& [name, samples] : _synthesis.get()) {
    Clip& clip = _clips[name];
    clip.samples = std::move(samples);
    // The vector counts the values of all channels: 88200 values in stereo are 44100 frames, one
    // second at 44100 Hz.
    clip.seconds = static_cast<double>(clip.samples.size() / static_cast<size_t>(_channels)) / _frequency;
    // The chunk points into `samples`, which lives as long as the device.
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()), static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  if (_synthesis.valid()) _synthesis.wait();  // the worker finishes before the device goes
  if (_frameHandler) MainLoop::Instance().RemovePhaseHandler(_frameHandler);
  // Channels are halted before their chunks are freed, because a playing channel still reads from
  // them. Freeing a chunk leaves the samples alone, as their vector owns them.
  if (_mixerOpen) Mix_HaltChannel(-1);
  for (auto& [name, clip] : _clips)
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  if (_mixerOpen) Mix_CloseAudio();
  if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Play(const std::string& source, const std::string& clip, bool loop, double delay) {
  if (delay > 0) {
    _scheduled.push_back({source, clip, loop, Time::time() + delay});
    return;
  }
  StartNow(source, clip, loop);
}

void SdlAudioDevice::StartNow(const std::string& source, const std::string& clip, bool loop) {
  TakeClips();
  auto it = _clips.find(clip);
  if (it == _clips.end() || !it->second.chunk) return;
  // The first -1 picks any free channel; the loop count is -1 for endless and 0 for a single play.
  int channel = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: the effect is dropped
  _channelSource[channel] = source;
  // A channel keeps the volume of its previous use, so it is set anew for this source.
  Mix_Volume(channel, MixerVolume(Volume(source)));
}

void SdlAudioDevice::StartDuePlays() {
  double now = Time::time();
  std::vector<Scheduled> due;
  for (auto it = _scheduled.begin(); it != _scheduled.end();) {
    if (it->startsAt <= now) {
      // Due plays leave the list first and then start in the order they were asked for.
      due.push_back(*it);
      it = _scheduled.erase(it);
    } else {
      ++it;
    }
  }
  for (const Scheduled& play : due) StartNow(play.source, play.clip, play.loop);
}

void SdlAudioDevice::Stop(const std::string& source) {
  std::erase_if(_scheduled, [&source](const Scheduled& s) { return s.source == source; });
  for (auto it = _channelSource.begin(); it != _channelSource.end();) {
    if (it->second == source) {
      Mix_HaltChannel(it->first);
      it = _channelSource.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlAudioDevice::SetVolume(const std::string& source, float volume) {
  _volumes[source] = std::clamp(volume, 0.0f, 1.0f);
  for (const auto& [channel, owner] : _channelSource)
    if (owner == source) Mix_Volume(channel, MixerVolume(_volumes[source]));
}

float SdlAudioDevice::Volume(const std::string& source) const {
  auto it = _volumes.find(source);
  return it == _volumes.end() ? 1.0f : it->second;
}

bool SdlAudioDevice::IsPlaying(const std::string& source) const {
  // A channel stays in the map after its sound ends, so the mixer is asked whether it is still
  // playing.
  for (const auto& [channel, owner] : _channelSource)
    if (owner == source && Mix_Playing(channel)) return true;
  double now = Time::time();
  // A play that is due but not yet started by this frame's check already counts as playing.
  return std::any_of(_scheduled.begin(), _scheduled.end(), [&](const Scheduled& s) { return s.source == source && s.startsAt <= now; });
}

double SdlAudioDevice::ClipLength(const std::string& clip) const {
  TakeClips();
  auto it = _clips.find(clip);
  return it == _clips.end() ? 0 : it->second.seconds;
}
