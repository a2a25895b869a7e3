// The login answer: the player's record and the room catalogue built from any bytes, then the
// catalogue's rules run over it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/UserModel.h"
#include "core/TableManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return 0;
  UserModel record = UserModel::FromLoginData(parsed);
  TableManager::InitializeTables(parsed);
  std::int64_t chips = record.Chip();
  TableManager::GetSuitable(chips);
  int rooms = static_cast<int>(TableManager::Tables().size());
  for (int id = -1; id <= rooms; ++id) {
    TableManager::CanNotJoinTable(id, std::to_string(chips));
    TableManager::SetCurrentRoom(id);
  }
  record.GetCarkifelekPrizeMults();
  return 0;
}
