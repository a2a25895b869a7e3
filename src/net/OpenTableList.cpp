/*
 * Decodes the answer through the Wire types and copies each table into a view, with Read and
 * ReadLabel sharing one conversion.
 */
#include "net/OpenTableList.h"

#include "MatchRpcPayloads.h"
#include "WireRead.h"

namespace {
Models::TableViewModel ToView(const Wire::OpenTable& t) {
  Models::TableViewModel table;
  table.Id = t.matchId;
  if (!t.labelRead) return table;
  table.Bet = t.bet;
  table.PlayerChip = t.chip;
  table.Name = t.name;
  table.PpUrl = t.pp;
  table.Points = t.point;
  return table;
}
}  // namespace

std::vector<Models::TableViewModel> OpenTableList::Read(std::string_view answer, std::size_t maxTables) {
  std::vector<Models::TableViewModel> tables;
  auto parsed = Wire::Tolerant::ParseObject(answer);
  if (!parsed) return tables;
  // The loop keeps the temporary alive because matches is a data member reached directly;
  // maxTables limits the reading itself.
  for (const auto& t : Wire::OpenTables::Read(*parsed, maxTables).matches) tables.push_back(ToView(t));
  return tables;
}

Models::TableViewModel OpenTableList::ReadLabel(const nlohmann::json& match) {
  return ToView(Wire::OpenTables::ReadOne(match));
}
