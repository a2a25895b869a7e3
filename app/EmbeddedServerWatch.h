#pragma once
// Keeps the embedded game server alive while the client runs: every frame it looks whether the
// server has died (reaping it at once, so no zombie is left) and starts a new one on the same
// data folder, on the same port while that is free. The lost connection is the connection's own
// business: its popup's button reconnects, to the new server. Starts are spaced on the game
// clock, so a server that dies at start is not restarted in a tight loop.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

class EmbeddedServer;

class EmbeddedServerWatch : public Behaviour {
 public:
  // Game seconds between two starts of the server.
  static constexpr double kRestartSpacingSeconds = 3;

  EmbeddedServer* server = nullptr;
  // Called after a restart that moved the server to another address.
  std::function<void(const std::string& address)> moved;

  int Restarts() const { return _restarts; }

 protected:
  void Update() override;

 private:
  bool _down = false;
  std::string _address;  // where the server listened before it died
  // The game time of the last start attempt; the first start is the app's, before the loop.
  double _lastStartAt = 0;
  int _restarts = 0;
};
