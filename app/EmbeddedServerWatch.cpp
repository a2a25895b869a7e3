/*
 * Polls the server each frame and, once Reap reports its exit, calls Restart at the set spacing
 * until one succeeds.
 */
#include "EmbeddedServerWatch.h"

#include "EmbeddedServer.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/loop/Time.h"

void EmbeddedServerWatch::Update() {
  if (!server) return;
  if (!_down) {
    if (!server->Reap()) return;
    _down = true;
    // Saved now because the Stop inside Restart zeroes the port this address is built from.
    _address = server->Address();
    PistiLogger::Log("Embedded server exited. Cause : " + server->ExitDescription());
  }
  const double now = Time::time();
  if (now - _lastStartAt < kRestartSpacingSeconds) return;
  // Set before the attempt, so failed starts are spaced too.
  _lastStartAt = now;
  auto port = server->Restart();
  if (!port) {
    PistiLogger::Log("Embedded server did not start. Cause : " + port.error().message);
    return;
  }
  _down = false;
  ++_restarts;
  PistiLogger::Log("Embedded server restarted. Address : " + server->Address() + " Pid : " + std::to_string(server->Pid()));
  if (server->Address() != _address && moved) moved(server->Address());
}
