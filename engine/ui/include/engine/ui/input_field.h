// A one-line text field: selected (pressed) it takes typed text from TextInput, at the end
// of its text, accepting only what its content type allows and at most characterLimit
// characters (code points; 0 for no limit). Password and PIN fields show a mask character per
// character. Return submits (onSubmit, then onEndEdit) and lets go of the field; losing the
// selection ends the edit (onEndEdit).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace eng {

class Text;

enum class ContentType {
  Standard,       // any printable character
  IntegerNumber,  // digits, with a minus sign first
  DecimalNumber,  // digits, a minus sign first and one decimal point
  Alphanumeric,   // ASCII letters and digits
  Pin,            // digits only, masked
  Password,       // any printable character, masked
};

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  Handle<Text> textComponent;   // shows the text (or its mask)
  Handle<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  char32_t asteriskChar = U'*';
  bool readOnly = false;

  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;
  Signal<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  // Keeps what the content type and limit allow of `value`.
  void set_text(std::string_view value) { SetText(value, true); }
  void SetTextWithoutNotify(std::string_view value) { SetText(value, false); }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  bool isMasked() const;

  void OnPointerClick(PointerEventData& event) override;
  void OnSelect(BaseEventData& event) override;
  void OnDeselect(BaseEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Appends what may be appended of `utf8`; true when the text changed.
  bool Append(std::string& text, std::string_view utf8) const;
  bool Accepts(const std::string& text, char32_t c) const;
  void SetText(std::string_view value, bool notify);
  void Changed(bool notify);
  void ShowText();

  std::string text_;
  std::string shown_;  // scratch for the displayed string
  bool focused_ = false;
};

}  // namespace eng
