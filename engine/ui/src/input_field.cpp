/*
 * Filters typed events into UTF-8 text and shows it, masked if need be, with a caret. A
 * process-wide handle names the focused field: activating one field ends the former one, then
 * starts text input. While focused, Update drains the event queue, and both typed and assigned
 * characters pass Accepts before they reach text_. Submit, cancel, deselection or disabling ends
 * the session with onEndEdit.
 */
#include "engine/ui/input_field.h"

#include "engine/core/process_state.h"
#include "engine/core/world.h"
#include "engine/text/utf8.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "text_input.h"

namespace eng {
namespace {

struct Focus {
  Handle<InputField> field;  // the one field that takes typing
};

Handle<InputField>& Focused() { return ProcessState::Get<Focus>().field; }

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    utf8::Next(s, i);
    ++n;
  }
  return n;
}

// Drops bytes from the end up to and including the lead byte: for 61 C3 A9 it removes A9, then C3,
// and leaves 61.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char last = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((last & 0xC0) != 0x80) break;  // the lead byte ends the code point
  }
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

bool InputField::isMasked() const {
  return contentType == ContentType::Password || contentType == ContentType::Pin;
}

// Judges c against the text accepted so far, so in the number types '-' passes only as the first
// character and a second '.' is refused. A limit of zero or less means no limit; it counts code
// points, not bytes.
bool InputField::Accepts(const std::string& text, char32_t c) const {
  if (c < 0x20 || c == 0x7F || c == utf8::kReplacement) return false;
  if (characterLimit > 0 && CodePoints(text) >= size_t(characterLimit)) return false;
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      return true;
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == U'-' && text.empty());
    case ContentType::DecimalNumber:
      if (c == U'.') return text.find('.') == std::string::npos;
      return IsDigit(c) || (c == U'-' && text.empty());
    case ContentType::Alphanumeric:
      return IsDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  }
  return false;
}

// Skips refused characters and goes on with the rest: "1a2" appended to an empty Pin field leaves
// "12".
bool InputField::Append(std::string& text, std::string_view utf8) const {
  bool changed = false;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = utf8::Next(utf8, i);
    if (!Accepts(text, c)) continue;
    utf8::Append(text, c);
    changed = true;
  }
  return changed;
}

// Filters first and compares afterwards, so a value that differs just by refused characters fires
// no event.
void InputField::SetText(std::string_view value, bool notify) {
  std::string kept;
  Append(kept, value);
  if (kept == text_) return;
  text_ = std::move(kept);
  Changed(notify);
}

void InputField::Changed(bool notify) {
  ShowText();
  if (notify) World::Guard("InputField.onValueChanged", [this] { onValueChanged.Emit(text_); });
}

void InputField::ShowText() {
  if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
  Text* t = textComponent.get();
  if (!t) return;
  shown_.clear();
  if (isMasked()) {
    for (size_t n = CodePoints(text_); n > 0; --n) utf8::Append(shown_, asteriskChar);
  } else {
    shown_ = text_;
  }
  if (focused_) shown_ += '|';  // the caret, at the end where typing goes
  t->supportRichText = false;   // typed text shows as typed
  if (t->text != shown_) t->text = shown_;
}

void InputField::ActivateInputField() {
  if (focused_ || readOnly || !IsActive() || !IsInteractable()) return;
  // The former field ends while the handle still names it, so its TextInput::Stop and onEndEdit
  // come before this field's Start.
  if (InputField* other = Focused().get(); other && other != this) other->DeactivateInputField();
  focused_ = true;
  Focused() = this;
  TextInput::Start();
  ShowText();
}

// Clears focused_ before the event goes out, so a nested or repeated call returns at once and
// onEndEdit fires once per activation.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (Focused().get() == this) {
    Focused().reset();
    TextInput::Stop();
  }
  ShowText();
  World::Guard("InputField.onEndEdit", [this] { onEndEdit.Emit(text_); });
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& event) {
  Selectable::OnSelect(event);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& event) {
  Selectable::OnDeselect(event);
  DeactivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  ShowText();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  TextInput::Event e;
  // focused_ is tested again for each event because a listener, or the Submit and Cancel cases,
  // may have ended the session.
  while (focused_ && TextInput::Poll(&e)) {
    switch (e.key) {
      case TextInput::EditKey::None:
        if (Append(text_, e.text)) Changed(true);
        break;
      case TextInput::EditKey::Backspace:
        if (!text_.empty()) {
          PopCodePoint(text_);
          Changed(true);
        }
        break;
      case TextInput::EditKey::Submit:
        World::Guard("InputField.onSubmit", [this] { onSubmit.Emit(text_); });
        [[fallthrough]];
      case TextInput::EditKey::Cancel:
        DeactivateInputField();
        // The field is already inactive here, so an OnDeselect that results from clearing the
        // selection does nothing more to the session.
        if (EventSystem* es = EventSystem::current();
            es && es->currentSelectedGameObject() == gameObject())
          es->SetSelectedGameObject(nullptr);
        break;
    }
  }
}

}  // namespace eng
