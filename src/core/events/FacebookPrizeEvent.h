#pragma once
// The social-network sign-in prize was credited. No fields.

class FacebookPrizeEvent {};
