#pragma once
// The settings panel as the screen flow uses it. A null link: no settings panel yet.
class ISettingsPanelManager {
 public:
  virtual ~ISettingsPanelManager() = default;
  virtual void Show(bool fromLobby) = 0;
};
