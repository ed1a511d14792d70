#pragma once
// Menus without a pointer: the keyboard and the gamepad move a focus over the controls of the
// focus order in front (a window's over its screen's) and press the focused one. The focus is
// shown only once a key has moved it, and hidden again when the pointer is used.

#include <optional>
#include <vector>

#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

class FocusOrder;
class Selectable;

class FocusNavigator final : public EngineModule {
public:
    enum class Step { Previous, Next };

    explicit FocusNavigator(Engine& engine) : engine_(engine) {}

    // The active order in front: the highest layer, then the latest shown; nullptr when no
    // order is active.
    FocusOrder* Front() const;
    // The controls the focus walks now, in order: the front window's, or, when no window is in
    // front, those of every screen order (a screen's canvases each carry one), as shown.
    std::vector<Selectable*> Reachable() const;

    // Shows the focus, on the first reachable control when none is focused yet, else moves it
    // by one, round the ends. False when the front order has nothing to focus.
    bool Move(Step step);
    // Presses the focused control as a click would (a button's handlers, a toggle's flip).
    // With no focus shown yet it only shows the focus. False when there is nothing to press.
    bool Press();
    // Moves the focused slider or scrollbar by `amount` of its range; false when the focused
    // control is neither.
    bool Slide(float amount);
    // Scrolls the first vertical scroll view of the front order by `pages` of its viewport
    // (positive down), as a long text (the policy) is read without a pointer; false when the
    // front order has none.
    bool Scroll(float pages);
    // The pointer was used: the focus is no longer shown.
    void HideFocus() { shown_ = false; }

    // The focused control while the focus is shown and it is still in the front order.
    Selectable* Focused();
    // Where the shown focus stands, in window pixels (top-left origin); nothing when hidden.
    std::optional<Rect> FocusedScreenRect();
    // Whether left and right belong to the game now (the front order keeps them, or nothing
    // is in front).
    bool LeftRightFree() const;

    // Stamps an order as it is shown, so the latest is found in front.
    unsigned long long NextShowing() { return ++showings_; }

private:
    std::vector<FocusOrder*> ActiveOrders() const;

    Engine& engine_;
    ComponentRef<Selectable> focused_;
    bool shown_ = false;
    unsigned long long showings_ = 0;
};

}  // namespace platform
