#pragma once
// An on/off control: a click flips it and reports the new state; its graphic shows when on.

#include "platform/core/component_ref.h"
#include "platform/ui/control_event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Toggle final : public Selectable {
public:
    bool isOn() const { return isOn_; }
    // Reports a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Enabled while the toggle is on (the check mark).
    Graphic* graphic() const;
    void SetGraphic(Graphic* graphic);

    // The reported changes; a binding's handler gets the new state or no argument.
    ControlEvent<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(const PointerEvent& event) override;
    void CheckReferences(ReferenceCheck& check) const override {
        onValueChanged_.CheckBindings(check);
    }

    void Inspect(nlohmann::json& out) const override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic() const;

    bool isOn_ = false;
    ComponentRef<Graphic> graphic_;
    ControlEvent<bool> onValueChanged_;
};

}  // namespace platform
