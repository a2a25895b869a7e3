#pragma once
// Offer the social-network sign-in. No fields.

class ShowFacebookPopup {};
