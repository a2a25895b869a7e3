#pragma once
// The on-screen keyboard's model; the window draws it and the automation driver types into it.
#include <string>

#include "platform/services/IKeyboard.h"

class LocalKeyboard : public IKeyboard {
 public:
  void Open(std::string text, bool numberPad, int characterLimit) override;
  Status GetStatus() const override { return _status; }
  const std::string& Text() const override { return _text; }
  bool IsNumberPad() const override { return _numberPad; }
  int CharacterLimit() const override { return _characterLimit; }

  void SetText(std::string_view text) override;
  void Type(std::string_view text) override;
  void Backspace() override;
  void Submit() override;
  void Cancel() override;

 private:
  Status _status = Status::Closed;
  std::string _text;
  bool _numberPad = false;
  int _characterLimit = 0;
};
