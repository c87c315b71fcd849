/*
 * Holds the entered text and decides what may enter it, when listeners hear of it and when an edit
 * is over. Text that is added or set passes through Validate, and a change is then stored, shown
 * by UpdateLabel and reported, in that order, so a listener finds the label up to date. focused_
 * and typed_ together tell EndEdit whether there is an edit to report.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace eng {

void InputField::Bind(ClassBinder<InputField>& b) {
    b.Method("SetText", &InputField::SetText)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
        .Method("AppendText", &InputField::AppendText)
        .Method("EndEdit", &InputField::EndEdit)
        .Method("ActivateInputField", &InputField::ActivateInputField);
}

Text* InputField::textComponent() const { return textComponent_.live(); }
Graphic* InputField::placeholder() const { return placeholder_.live(); }

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

// Only `added` is filtered; the prefix is kept as it is, even when it is over the limit. Its
// length, sign and point seed the state so that the rules hold across the join: for DecimalNumber,
// "-2.7" added to "1.5" gives "1.527", as the sign is not first and a point is already there.
std::string InputField::Validate(const std::string& prefix, const std::string& added) const {
    std::string out = prefix;
    std::size_t count = utf8::Length(prefix);
    bool minus = !prefix.empty() && prefix[0] == '-';
    bool dot = prefix.find('.') != std::string::npos;
    for (const utf8::CodePoint& cp : utf8::Split(added)) {
        // count covers accepted characters only, so dropped ones use up none of the limit. The
        // cast is reached only for a positive limit; a negative one acts like 0.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        char32_t c = cp.value;
        bool digit = c >= U'0' && c <= U'9';
        bool ok = false;
        switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            ok = c >= 0x20 && c != 0x7F;
            if (c == U'\n' || c == U'\t') ok = lineType == LineType::MultiLine;
            break;
        case ContentType::Alphanumeric:
            ok = digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
            break;
        case ContentType::IntegerNumber:
            ok = digit || (c == U'-' && count == 0 && !minus);
            break;
        case ContentType::Pin:
            ok = digit;
            break;
        case ContentType::DecimalNumber:
            ok = digit || (c == U'-' && count == 0 && !minus) || (c == U'.' && !dot);
            break;
        }
        if (!ok) continue;
        minus = minus || (c == U'-' && count == 0);
        dot = dot || c == U'.';
        out += cp.bytes;
        ++count;
    }
    return out;
}

// The old text goes entirely, so validation starts from an empty prefix. Returning on an unchanged
// result lets a listener set the same text again without looping. typed_ is left alone: setting
// text does not by itself make a later EndEdit report.
void InputField::Replace(const std::string& text, bool notify) {
    std::string v = Validate("", text);
    if (v == text_) return;
    text_ = v;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::AppendText(const std::string& text) {
    if (readOnly) {
        Log::Warning("InputField " + name() + ": AppendText refused; the field is read-only");
        return;
    }
    std::string v = Validate(text_, text);
    // Set before the comparison, so an attempt whose characters were all dropped still makes the
    // next EndEdit report.
    typed_ = true;
    if (v == text_) return;
    text_ = v;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    typed_ = true;
    // Each code point is applied and reported by itself, so "ab" gives two events where AppendText
    // gives one.
    for (const utf8::CodePoint& cp : utf8::Split(utf8)) {
        if (cp.value == U'\b') {
            std::vector<utf8::CodePoint> cps = utf8::Split(text_);
            if (cps.empty()) continue;
            // Cuts the byte length of the whole last code point; removing a single byte would
            // leave half of a character such as "é", which takes two bytes.
            text_.resize(text_.size() - cps.back().bytes.size());
        } else if (cp.value == U'\n' && lineType == LineType::SingleLine) {
            EndEdit();  // the return key; the rest of the input has nowhere to go
            return;
        } else {
            std::string v = Validate(text_, cp.bytes);
            if (v == text_) continue;
            text_ = v;
        }
        UpdateLabel();
        onValueChanged.Invoke(text_);
        if (!focused_) return;  // a listener ended the edit
    }
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    // Set here as well as in OnSelect, so the field gains focus even when there is no current
    // event system.
    focused_ = true;
}

void InputField::EndEdit() {
    // Taken before the flags are cleared. They must be cleared before the selection is dropped,
    // because a resulting OnDeselect would otherwise end the edit again and report twice.
    bool wasEditing = focused_ || typed_;
    focused_ = false;
    typed_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    if (wasEditing) onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (Accepts(e)) ActivateInputField();
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    // Looks at focus alone: text appended to an unfocused field is reported by an explicit
    // EndEdit.
    if (focused_) EndEdit();
}

void InputField::OnEnable() { UpdateLabel(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused_) return;
    // Switched off while being edited: the edit ends as a deselect would. A dying field (destroyed or
    // unloaded with its scene) just drops it; its receivers are going too.
    if (IsAlive()) {
        EndEdit();
    } else {
        focused_ = false;
        typed_ = false;
    }
}

std::string InputField::DisplayedText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    std::string out;
    // Counts code points, not bytes, so "né" shows two marks although it takes three bytes.
    for (std::size_t i = utf8::Length(text_); i > 0; --i) out += asteriskChar;
    return out;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.live()) {
        t->supportRichText = false;
        t->text = DisplayedText();
    }
    if (Graphic* p = placeholder_.live()) p->SetEnabled(text_.empty());
}

}  // namespace eng
