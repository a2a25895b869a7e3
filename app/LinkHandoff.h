#pragma once
// Links that open the app on this computer (--open-link): a start while the app already runs
// on the same data folder hands its link over and ends; the running app takes such links every
// frame, as a phone's deep-link activation would deliver them.
#include <string>

namespace LinkHandoff {
// True when an app running on the data folder took `link` (this process then has nothing to do).
bool HandToRunningApp(const std::string& link);
// Makes the platform's deep link this run's (started from `startLink`, "" for none) and listens
// for links handed over by later starts, until the main loop ends.
void Listen(const std::string& startLink);
}  // namespace LinkHandoff
