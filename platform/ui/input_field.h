#pragma once
// A one-line text entry: a press gives it the focus, and the host's text input and backspace
// then edit its text; the placeholder shows while the text is empty.

#include <string>

#include "platform/core/component_ref.h"
#include "platform/ui/control_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Label;

class InputField final : public Selectable {
public:
    const std::string& text() const { return text_; }
    // Cut to the character limit; reports a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Characters (not bytes) the text may hold; 0 = no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    // The label that shows the text, and the one shown while it is empty.
    Label* textComponent() const;
    void SetTextComponent(Label* label);
    Label* placeholder() const;
    void SetPlaceholder(Label* label);

    bool isFocused() const;
    // Appends UTF-8 text up to the limit, as typed.
    void AppendText(std::string_view utf8);
    // Removes the last character.
    void Backspace();

    ControlEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    // Reported when the field loses the focus.
    ControlEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

    void OnPointerClick(const PointerEvent& event) override;
    // The event system's focus moved away.
    void OnFocusLost();
    void CheckReferences(ReferenceCheck& check) const override {
        onValueChanged_.CheckBindings(check);
        onEndEdit_.CheckBindings(check);
    }

    void Inspect(nlohmann::json& out) const override;

private:
    void Set(std::string text, bool notify);
    void ShowText() const;

    std::string text_;
    int characterLimit_ = 0;
    ComponentRef<Label> textComponent_;
    ComponentRef<Label> placeholder_;
    ControlEvent<const std::string&> onValueChanged_;
    ControlEvent<const std::string&> onEndEdit_;
};

}  // namespace platform
