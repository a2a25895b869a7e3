#pragma once
// A text entry. A tap focuses it (Scene::focusedInputField); the window's text input types into
// the focused field; Submit, a tap elsewhere or DeactivateInputField ends the edit (onEndEdit).
// characterLimit counts characters (UTF-8 code points), 0 for none. `textComponent` (optional)
// is kept showing the text.
#include <string>

#include "platform/scene/Selectable.h"
#include "platform/scene/UIEvent.h"

class Text;

class InputField : public Cloneable<InputField, Selectable> {
 public:
  int characterLimit = 0;
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;
  Text* textComponent = nullptr;

  const std::string& text() const { return _text; }
  // Cut to characterLimit; runs onValueChanged when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const;
  void ActivateInputField();
  // Ends the edit: unfocuses and runs onEndEdit with the text (only when it was focused).
  void DeactivateInputField();
  // Text entry while focused: appends (as far as the limit allows), erases the last character,
  // or ends the edit.
  void Type(const std::string& utf8);
  void Backspace();
  void Submit() { DeactivateInputField(); }

  bool OnTap(Vector2) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void ShowText() const;
  std::string _text;
};
