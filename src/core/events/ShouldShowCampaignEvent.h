#pragma once
// Decide whether to offer a campaign now. No fields.

class ShouldShowCampaignEvent {};
