/*
 * Takes over the offer rows at construction and lends them read-only in the given order; the
 * returned reference is valid only while the event lives.
 */
#pragma once
// Opens the special-offer popup with these rows.
#include <utility>
#include <vector>

#include "core/events/BaseEvent.h"
#include "core/models/CampaignItem.h"

class SpecialOfferEvent : public BaseEvent {
 public:
  explicit SpecialOfferEvent(std::vector<Models::CampaignItem> specialOfferPriceList)
      : _specialOfferPriceList(std::move(specialOfferPriceList)) {}

  const std::vector<Models::CampaignItem>& SpecialOfferPriceList() const { return _specialOfferPriceList; }

 private:
  std::vector<Models::CampaignItem> _specialOfferPriceList;
};
