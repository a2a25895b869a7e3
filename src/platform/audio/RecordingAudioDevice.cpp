/*
 * Keeps one list of play records and answers what is sounding by comparing them with the virtual
 * clock. Play appends a record, and Stop marks the source's records rather than removing them, so
 * the history stays readable afterwards. Volumes are stored apart and have no effect on whether a
 * source counts as playing.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include "platform/audio/AudioClips.h"
#include "platform/loop/Time.h"

RecordingAudioDevice::RecordingAudioDevice()
    : _lengths{{AudioClips::Card, 0.15},        {AudioClips::PistiMe, 1.2},
               {AudioClips::PistiOpponent, 1.2}, {AudioClips::Button, 0.08},
               {AudioClips::Win, 2.0},           {AudioClips::Lose, 2.0},
               {AudioClips::DailyBonus, 1.5},    {AudioClips::MmTick, 0.05},
               {AudioClips::MmFound, 0.8},       {AudioClips::LobbyMusic, 8.0},
               {AudioClips::LobbyMusicLoop, 16.0}} {}

void RecordingAudioDevice::Play(const std::string& source, const std::string& clip, bool loop, double delay) {
  double now = Time::time();
  _plays.push_back(PlayRecord{source, clip, loop, now, now + (delay > 0 ? delay : 0), false, 0});
}

void RecordingAudioDevice::Stop(const std::string& source) {
  double now = Time::time();
  for (PlayRecord& play : _plays)
    if (play.source == source && !play.stopped) {
      // Records stopped earlier are skipped, so each keeps the time of its first stop.
      play.stopped = true;
      play.stoppedAt = now;
    }
}

void RecordingAudioDevice::SetVolume(const std::string& source, float volume) {
  _volumes[source] = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

float RecordingAudioDevice::Volume(const std::string& source) const {
  auto it = _volumes.find(source);
  return it == _volumes.end() ? 1.0f : it->second;
}

bool RecordingAudioDevice::IsPlaying(const std::string& source) const {
  double now = Time::time();
  for (const PlayRecord& play : _plays) {
    if (play.source != source || play.stopped || play.startsAt > now) continue;
    // A one-shot "card" (0.15 s) that starts at 2.0 counts as sounding until just before 2.15. An
    // unknown clip has length 0, so it counts only when looped.
    if (play.loop || now < play.startsAt + ClipLength(play.clip)) return true;
  }
  return false;
}

double RecordingAudioDevice::ClipLength(const std::string& clip) const {
  auto it = _lengths.find(clip);
  return it == _lengths.end() ? 0 : it->second;
}

std::vector<std::string> RecordingAudioDevice::ClipsOn(const std::string& source) const {
  std::vector<std::string> clips;
  for (const PlayRecord& play : _plays)
    if (play.source == source) clips.push_back(play.clip);
  return clips;
}
