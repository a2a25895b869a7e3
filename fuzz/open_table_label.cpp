// The open-table list read from any bytes, and the same bytes as one open table's label.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "net/OpenTableList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  OpenTableList::Read(text);
  nlohmann::json match = {{"match_id", "m-1"}, {"label", text}};
  OpenTableList::ReadLabel(match);
  return 0;
}
