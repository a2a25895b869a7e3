#include "screens/SpecialOfferPopup.h"

void SpecialOfferPopup::Initialize(const std::vector<Models::CampaignItem>&, std::function<void(const std::string&)> openAction,
                                   std::function<void()> closeAction) {
  _openAction = std::move(openAction);
  _closeAction = std::move(closeAction);
}
