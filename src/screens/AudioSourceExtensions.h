#pragma once
// Fades an audio source out over a duration, as a main-loop task of a host, then stops it and
// puts its volume back so the next play starts at the same loudness.
#include "platform/loop/Task.h"

class AudioSource;
class TaskHost;

namespace Utils {

class AudioSourceExtensions {
 public:
  // Returns the handle of the fade task (empty when `host` or `source` is null).
  static TaskHandle FadeOut(AudioSource* source, TaskHost* host, float duration);
};

}  // namespace Utils
