/*
 * Forwards each economy call unchanged to the NetworkManager it was given, which must outlive this
 * adapter.
 */
#include "EconomyNetwork.h"

#include "net/NetworkManager.h"

void EconomyNetwork::JustAddChip(const std::string& chip) { _nm->JustAddChip(chip); }

void EconomyNetwork::Spin(const std::string& fee, std::function<void(int mult)> result) { _nm->Spin(fee, std::move(result)); }

void EconomyNetwork::GetNextDailyBonus() { _nm->GetNextDailyBonus(); }
