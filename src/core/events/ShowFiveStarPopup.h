#pragma once
// Offer the rating popup. No fields.

class ShowFiveStarPopup {};
