#pragma once
// What the connection asks of the screen flow. UIManager implements it; a null link skips.
class INetworkScreens {
 public:
  virtual ~INetworkScreens() = default;
  virtual void ShowTableSelect() = 0;
  virtual void ReturnToLobby(bool quitMatchmaking) = 0;
};
