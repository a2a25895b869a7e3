#include "net/OpenTableList.h"

#include "net/MessageReader.h"

using R = MessageReader;

std::vector<Models::TableViewModel> OpenTableList::Read(std::string_view answer, std::size_t maxTables) {
  std::vector<Models::TableViewModel> tables;
  auto parsed = R::ParseObject(answer);
  if (!parsed) return tables;
  auto matches = parsed->find("matches");
  if (matches == parsed->end() || !matches->is_array()) return tables;
  for (const auto& match : *matches) {
    if (tables.size() >= maxTables) break;
    tables.push_back(ReadLabel(match));
  }
  return tables;
}

Models::TableViewModel OpenTableList::ReadLabel(const nlohmann::json& match) {
  Models::TableViewModel table;
  table.Id = R::String(match, "match_id");
  auto label = R::ParseObject(R::String(match, "label"));
  if (!label) return table;
  table.Bet = R::Int64(*label, "bet");
  table.PlayerChip = R::Int64(*label, "chip");
  table.Name = R::Name(*label, "name");
  table.PpUrl = R::String(*label, "pp");
  table.Points = R::Int(*label, "point");
  return table;
}
