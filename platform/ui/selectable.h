#pragma once
// The base of every control: the pressable flag, the state (normal, pressed, disabled) and
// the state's tint on the target graphic.

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class Graphic;
class Label;

class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    struct ColorBlock {
        Color normal = Color::White();
        Color pressed{0.784f, 0.784f, 0.784f, 1.0f};
        Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
    };

    // A control that is not interactable takes no input (its press and drag events stop at
    // it and do nothing) and shows the disabled tint.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, and its object active and the component enabled.
    bool IsInteractable() const;

    // The graphic that shows the state; the one on the same object unless set. A set one that
    // is destroyed shows nothing.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);

    State state() const;

    // The words a player reads on or beside the control: the set label, else the first label
    // on its object or under it; nullptr when it has none.
    Label* caption() const;
    void SetCaption(Label* label);

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    void Inspect(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The state tint on the target graphic.
    void ApplyTint() const;

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    ComponentRef<Graphic> targetGraphic_;
    ComponentRef<Label> caption_;
    ColorBlock colors_;
};

}  // namespace platform
