/*
 * Models an on-screen keyboard's text and status. Opening, replacing and typing all pass through
 * Type, which filters by character and applies the limit.
 */
#include "platform/services/LocalKeyboard.h"

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += !IsContinuationByte(c);
  return count;
}

}  // namespace

void LocalKeyboard::Open(std::string text, bool numberPad, int characterLimit) {
  _numberPad = numberPad;
  // Zero means no limit; a negative limit becomes zero. Set before Type, which reads it.
  _characterLimit = characterLimit > 0 ? characterLimit : 0;
  _status = Status::Visible;
  _text.clear();
  Type(text);
}

void LocalKeyboard::SetText(std::string_view text) {
  _text.clear();
  Type(text);
}

void LocalKeyboard::Type(std::string_view text) {
  size_t count = CharacterCount(_text);
  // Whole UTF-8 characters: "ş" is one character of two bytes.
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    while (i + length < text.size() && IsContinuationByte(text[i + length])) ++length;
    std::string_view character = text.substr(i, length);
    i += length;
    // Number pads keep ASCII digits: "1a2" becomes "12".
    if (_numberPad && !(character.size() == 1 && character[0] >= '0' && character[0] <= '9')) continue;
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x20) continue;
    // The limit counts characters, not bytes: with 3, "abcd" stops at "abc".
    if (_characterLimit > 0 && count >= static_cast<size_t>(_characterLimit)) break;
    _text += character;
    ++count;
  }
}

void LocalKeyboard::Backspace() {
  while (!_text.empty() && IsContinuationByte(_text.back())) _text.pop_back();
  // Continuation bytes are gone by now; this removes the lead byte, so a whole character
  // disappears.
  if (!_text.empty()) _text.pop_back();
}

void LocalKeyboard::Submit() {
  // A cancelled or closed keyboard cannot become Done.
  if (_status == Status::Visible) _status = Status::Done;
}

void LocalKeyboard::Cancel() {
  if (_status == Status::Visible) _status = Status::Canceled;
}
