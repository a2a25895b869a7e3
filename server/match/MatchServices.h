#pragma once
// What a match reaches outside itself: settings, time, chips, accounts and the sockets.
#include <cstdint>
#include <functional>
#include <string>

namespace Server {

struct ServerConfig;
class Scheduler;
class ChipBank;
class AccountStore;
class PeerHub;
class MatchStore;
class MatchStrands;

struct MatchServices {
  const ServerConfig& config;
  Scheduler& scheduler;
  ChipBank& bank;
  AccountStore& accounts;
  PeerHub& hub;
  std::function<std::uint64_t()> random;
  std::string baseUrl;  // for picture addresses
  MatchStore* store = nullptr;  // where running matches are kept; none: they end with the process
  MatchStrands* strands = nullptr;  // where running matches play; none: on the caller's thread
};

}  // namespace Server
