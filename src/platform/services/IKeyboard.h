#pragma once
// The on-screen keyboard: opened with a text, a character limit and a number pad flag; the
// player (or the automation driver) types into it until done or cancelled. One at a time.
#include <string>
#include <string_view>

class IKeyboard {
 public:
  enum class Status { Closed, Visible, Done, Canceled };

  virtual ~IKeyboard() = default;
  // characterLimit 0: no limit.
  virtual void Open(std::string text, bool numberPad, int characterLimit) = 0;
  virtual Status GetStatus() const = 0;
  bool IsVisible() const { return GetStatus() == Status::Visible; }
  bool Done() const { return GetStatus() == Status::Done; }
  bool Canceled() const { return GetStatus() == Status::Canceled; }
  virtual const std::string& Text() const = 0;
  virtual bool IsNumberPad() const = 0;
  virtual int CharacterLimit() const = 0;

  // Typing: kept to the limit (in characters, not bytes) and, on a number pad, to digits.
  virtual void SetText(std::string_view text) = 0;
  virtual void Type(std::string_view text) = 0;
  virtual void Backspace() = 0;
  virtual void Submit() = 0;
  virtual void Cancel() = 0;
};
