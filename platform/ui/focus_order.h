#pragma once
// The order in which the keyboard and the gamepad walk the controls of a screen or of a window
// on it: names of controls under this object, authored with the screen. The order in front
// (a window's over its screen's, the latest shown first) holds the focus.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Selectable;

class FocusOrder final : public Component {
public:
    enum class Layer { Screen, Window };

    // Each name is a control's object under this one, searched depth first.
    void SetOrder(Layer layer, std::vector<std::string> names);
    Layer layer() const { return layer_; }
    const std::vector<std::string>& names() const { return names_; }

    // Left and right stay the game's own keys while this order is in front (the play field's
    // grey); up, down and Tab still walk it.
    bool keepsLeftRight() const { return keepsLeftRight_; }
    void SetKeepsLeftRight(bool keeps) { keepsLeftRight_ = keeps; }

    // The named control under this object, or nullptr.
    Selectable* Find(const std::string& name) const;
    // The named controls that can take the focus now (active and interactable), in order.
    std::vector<Selectable*> Reachable() const;

    // When the order was last shown, for telling the one in front.
    unsigned long long shownAt() const { return shownAt_; }

    void Inspect(nlohmann::json& out) const override;

protected:
    void OnEnable() override;

private:
    Layer layer_ = Layer::Screen;
    std::vector<std::string> names_;
    bool keepsLeftRight_ = false;
    unsigned long long shownAt_ = 0;
};

}  // namespace platform
