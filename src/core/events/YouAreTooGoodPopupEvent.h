#pragma once
// The player has too many chips for the chosen room. No fields.

class YouAreTooGoodPopupEvent {};
