#pragma once
// The first-run sequence (terms, introductions, first offers) as the connection uses it.
// A null link: no first-run sequence; the app then counts as not fresh.
class IFTManager {
 public:
  virtual ~IFTManager() = default;
  virtual bool IsFresh() const = 0;
  virtual void SetCanShowSpecialOffer(bool value) = 0;
  virtual void ShowTosPp() = 0;
  virtual void StartSequence() = 0;
  virtual void SetNotFresh() = 0;
};
