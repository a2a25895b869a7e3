#include "screens/AudioSourceExtensions.h"

#include "platform/audio/AudioSource.h"
#include "platform/loop/TaskHost.h"
#include "platform/loop/Time.h"

namespace Utils {
namespace {

Task FadeOutRoutine(AudioSource* source, float duration) {
  const float startVolume = source->volume();
  // Lowered at the end of each frame by the share of the start volume that frame's time is.
  while (source->volume() > 0) {
    co_await Task::NextFrame();
    float step = duration > 0 ? startVolume * Time::deltaTime() / duration : startVolume;
    source->SetVolume(source->volume() - step);
  }
  source->Stop();
  source->SetVolume(startVolume);
}

}  // namespace

TaskHandle AudioSourceExtensions::FadeOut(AudioSource* source, TaskHost* host, float duration) {
  if (!source || !host) return {};
  return host->StartTask(FadeOutRoutine(source, duration));
}

}  // namespace Utils
