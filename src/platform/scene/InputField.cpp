/*
 * Edits a UTF-8 string by whole code points and mirrors it into the optional text component.
 * Typing and erasing go through SetText, which cuts to the limit and notifies only on a real
 * change. Focus is held by the Scene, so a field asks there whether it is the focused one.
 */
#include "platform/scene/InputField.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace {

// Continuation bytes have the bit form 10xxxxxx.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CountCodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += !IsContinuationByte(c);
  return n;
}

// The first `limit` characters of `s`, never splitting one.
std::string CutToCharacters(const std::string& s, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuationByte(static_cast<unsigned char>(s[i]))) continue;
    // Here i is the first byte past the limit: "aéb" cut to 2 keeps 3 bytes, "aé".
    if (count == limit) return s.substr(0, i);
    ++count;
  }
  return s;
}

}  // namespace

void InputField::SetText(std::string text) {
  std::string before = _text;
  SetTextWithoutNotify(std::move(text));
  if (_text != before) onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  _text = characterLimit > 0 ? CutToCharacters(text, static_cast<size_t>(characterLimit)) : std::move(text);
  ShowText();
}

bool InputField::isFocused() const { return Scene::focusedInputField() == this; }

void InputField::ActivateInputField() { Scene::SetFocusedInputField(this); }

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Unfocused before the callback, so a handler that ends the edit again returns early.
  Scene::SetFocusedInputField(nullptr);
  onEndEdit.Invoke(_text);
}

void InputField::Type(const std::string& utf8) {
  if (!isFocused() || !IsInteractable()) return;
  std::string added = utf8;
  if (characterLimit > 0) {
    size_t used = CountCodePoints(_text);
    // With limit 5 and 4 used, room is 1; a text already at or over the limit gives 0 instead of
    // wrapping around.
    size_t room = used >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - used;
    added = CutToCharacters(added, room);
  }
  if (!added.empty()) SetText(_text + added);
}

void InputField::Backspace() {
  if (!isFocused() || _text.empty()) return;
  // Steps back to the lead byte of the last character: "aé" has 3 bytes, end goes from 2 to 1, and
  // "a" remains.
  size_t end = _text.size() - 1;
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(_text[end]))) --end;
  SetText(_text.substr(0, end));
}

bool InputField::OnTap(Vector2) {
  if (!IsInteractable()) return false;
  ActivateInputField();
  return true;
}

void InputField::ShowText() const {
  if (textComponent) textComponent->text = _text;
}

void InputField::RemapReferences(const CloneMap& map) { textComponent = map.RemapComponent(textComponent); }
