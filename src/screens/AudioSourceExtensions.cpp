#include "screens/AudioSourceExtensions.h"

namespace Utils {
TaskHandle AudioSourceExtensions::FadeOut(AudioSource*, TaskHost*, float) { return {}; }
}  // namespace Utils
