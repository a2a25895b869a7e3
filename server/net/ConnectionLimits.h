#pragma once
// Caps on open connections, safe from any thread: so many per peer address, and so many overall
// that are not yet a signed-in socket (a cap of 0: none). Each admitted connection holds a
// ticket; the ticket gives its places back when it goes.
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Server {

class ConnectionLimits : public std::enable_shared_from_this<ConnectionLimits> {
 public:
  class Ticket {
   public:
    Ticket() = default;  // holds nothing (a connection nobody counts)
    Ticket(Ticket&& other) noexcept { *this = std::move(other); }
    Ticket& operator=(Ticket&& other) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { Release(); }
    // The connection is now a signed-in socket: it stops counting as unauthenticated.
    void Authenticated();

   private:
    friend class ConnectionLimits;
    void Release();
    std::shared_ptr<ConnectionLimits> _limits;
    std::string _address;
    bool _unauthenticated = false;
  };

  static std::shared_ptr<ConnectionLimits> Create(int perAddress, int unauthenticated) {
    return std::shared_ptr<ConnectionLimits>(new ConnectionLimits(perAddress, unauthenticated));
  }
  // A ticket for a new connection from `address`, or nothing when it would pass a cap.
  std::optional<Ticket> Admit(const std::string& address);
  std::size_t OpenFrom(const std::string& address) const;
  std::size_t Unauthenticated() const;

 private:
  ConnectionLimits(int perAddress, int unauthenticated) : _perAddress(perAddress), _maxUnauthenticated(unauthenticated) {}

  const int _perAddress;
  const int _maxUnauthenticated;
  mutable std::mutex _mutex;
  std::unordered_map<std::string, std::size_t> _open;
  std::size_t _unauthenticated = 0;
};

}  // namespace Server
