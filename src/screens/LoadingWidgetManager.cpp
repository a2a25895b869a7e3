#include "screens/LoadingWidgetManager.h"

void LoadingWidgetManager::Show(const std::string&) {}
void LoadingWidgetManager::Hide() {}
void LoadingWidgetManager::LoadingEventFlow(const LoadingEvent&) {}
