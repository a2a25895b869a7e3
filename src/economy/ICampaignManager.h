#pragma once
// Campaigns and special offers as the connection uses them. A null link: no offers.
#include <optional>
#include <string>

class ICampaignManager {
 public:
  virtual ~ICampaignManager() = default;
  // text: the remote "offerTime"; nullopt when the key was absent.
  virtual void SetEndTimeOfSpecialOffer(const std::optional<std::string>& text) = 0;
  virtual bool IsActive() const = 0;
};
