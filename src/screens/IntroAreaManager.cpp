#include "screens/IntroAreaManager.h"

void IntroAreaManager::ConnectedFlow(const LoginResponse&) { _isNotConnected = false; }
void IntroAreaManager::DisconnectFlow(const DisconnectEvent&) {}
