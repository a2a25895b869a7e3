#pragma once
// Reads the "list_match" answer (Wire::OpenTables) into the lobby's table views. Never throws: an
// unreadable answer is an empty list, an unreadable label a table with only its match id.
#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/TableViewModel.h"

class OpenTableList {
 public:
  // The lobby shows ten slots.
  static constexpr std::size_t kShownTables = 10;

  static std::vector<Models::TableViewModel> Read(std::string_view answer, std::size_t maxTables = kShownTables);
  // One element of the answer's list.
  static Models::TableViewModel ReadLabel(const nlohmann::json& match);
};
