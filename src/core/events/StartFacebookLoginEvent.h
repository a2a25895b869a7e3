#pragma once
// Start the social-network sign-in. No fields.

class StartFacebookLoginEvent {};
