#pragma once
// The social-network sign-in as the connection uses it. A null link: sign-in not available.
class IFacebookManager {
 public:
  virtual ~IFacebookManager() = default;
  // Whether the social network reports the player signed in on this device.
  virtual bool IsSignedIn() const = 0;
  virtual void StartFacebookLogin() = 0;
};
