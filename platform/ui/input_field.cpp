/*
 * Keeps one line of text and mirrors it into a text label and a placeholder. Every edit, whether
 * from code, typing or backspace, ends in Set, which cuts to the character limit, stores,
 * refreshes the labels and then reports. Focus is not stored here: a click asks the event system
 * for it, and isFocused asks who holds it.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"

namespace platform {

namespace {

// UTF-8 bytes after the first of a character have the top bits 10, so any other byte starts a
// character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The byte length of the first `limit` characters of `text`.
std::size_t PrefixOfChars(std::string_view text, int limit) {
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only starting bytes reach the counter. With limit 1 and "éa" (C3 A9 61), C3 is counted,
        // A9 is skipped and 61 returns 2, so no character is split.
        if (!IsContinuation(text[i]) && chars++ == limit) {
            return i;
        }
    }
    return text.size();
}

}  // namespace

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Set(text_, true);
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit_ > 0) {
        text.resize(PrefixOfChars(text, characterLimit_));
    }
    // Must be compared before the move below overwrites the old text.
    const bool changed = text != text_;
    text_ = std::move(text);
    // Labels are refreshed before the report, so a handler sees them up to date.
    ShowText();
    if (changed && notify) {
        onValueChanged_.Invoke(text_);
    }
}

Label* InputField::textComponent() const {
    return textComponent_.Get();
}

Label* InputField::placeholder() const {
    return placeholder_.Get();
}

void InputField::SetTextComponent(Label* label) {
    textComponent_ = label;
    ShowText();
}

void InputField::SetPlaceholder(Label* label) {
    placeholder_ = label;
    ShowText();
}

void InputField::ShowText() const {
    if (Label* label = textComponent_.Get()) {
        label->SetText(text_);
    }
    if (Label* label = placeholder_.Get()) {
        label->SetEnabled(text_.empty());
    }
}

bool InputField::isFocused() const {
    return engine().Module<EventSystem>().focused() == this;
}

void InputField::AppendText(std::string_view utf8) {
    // The filter below compares unsigned bytes; where char is signed, the bytes of non-ASCII
    // characters would be negative and erased too.
    std::string typed(utf8);
    // One line: line breaks and other control characters are not text here.
    std::erase_if(typed, [](char c) { return static_cast<unsigned char>(c) < 0x20u; });
    if (!typed.empty()) {
        // When the text is already at its limit, Set cuts the addition off again and nothing is
        // reported.
        Set(text_ + typed, true);
    }
}

void InputField::Backspace() {
    if (text_.empty()) {
        return;
    }
    // Walks back to the byte that starts the last character: for "aé" (61 C3 A9) end goes from 2
    // to 1, leaving "a".
    std::size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(text_[end])) {
        --end;
    }
    Set(text_.substr(0, end), true);
}

void InputField::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsInteractable()) {
        engine().Module<EventSystem>().SetFocus(this);
    }
}

void InputField::OnFocusLost() {
    onEndEdit_.Invoke(text_);
}

void InputField::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["text"] = text_;
}

}  // namespace platform
