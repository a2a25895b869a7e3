/*
 * Counts open connections by address and those not yet signed in, under one mutex. Admit raises
 * both counts and hands out a ticket; Authenticated lowers the second early, and Release gives
 * back whatever the ticket still holds.
 */
#include "net/ConnectionLimits.h"

namespace Server {

std::optional<ConnectionLimits::Ticket> ConnectionLimits::Admit(const std::string& address) {
  std::lock_guard lock(_mutex);
  auto it = _open.find(address);
  const std::size_t fromAddress = it == _open.end() ? 0 : it->second;
  // With a cap of 3, the third connection is admitted and the fourth refused, leaving the counts
  // untouched.
  if (_perAddress > 0 && fromAddress >= static_cast<std::size_t>(_perAddress)) return std::nullopt;
  if (_maxUnauthenticated > 0 && _unauthenticated >= static_cast<std::size_t>(_maxUnauthenticated)) return std::nullopt;
  ++_open[address];
  ++_unauthenticated;
  Ticket ticket;
  ticket._limits = shared_from_this();
  ticket._address = address;
  ticket._unauthenticated = true;
  // The lock is still held here, but the moved-from ticket holds no limits, so its destructor
  // returns before locking again.
  return ticket;
}

std::size_t ConnectionLimits::OpenFrom(const std::string& address) const {
  std::lock_guard lock(_mutex);
  auto it = _open.find(address);
  return it == _open.end() ? 0 : it->second;
}

std::size_t ConnectionLimits::Unauthenticated() const {
  std::lock_guard lock(_mutex);
  return _unauthenticated;
}

ConnectionLimits::Ticket& ConnectionLimits::Ticket::operator=(Ticket&& other) noexcept {
  if (this == &other) return *this;
  // Gives back this ticket's own places before taking over the other's.
  Release();
  _limits = std::move(other._limits);
  _address = std::move(other._address);
  _unauthenticated = other._unauthenticated;
  other._limits.reset();
  other._unauthenticated = false;
  return *this;
}

void ConnectionLimits::Ticket::Authenticated() {
  if (!_limits || !_unauthenticated) return;
  std::lock_guard lock(_limits->_mutex);
  --_limits->_unauthenticated;
  _unauthenticated = false;
}

void ConnectionLimits::Ticket::Release() {
  if (!_limits) return;
  {
    std::lock_guard lock(_limits->_mutex);
    if (_unauthenticated) --_limits->_unauthenticated;
    auto it = _limits->_open.find(_address);
    // Dropping an address at zero keeps the map from growing with each address ever seen.
    if (it != _limits->_open.end() && --it->second == 0) _limits->_open.erase(it);
  }
  // After the unlock, as this may be the last owner and destroy the mutex.
  _limits.reset();
  _unauthenticated = false;
}

}  // namespace Server
