/*
 * Turns a list of names into live controls. The objects below this one are searched again on each
 * call, so controls that come, go or change state need no bookkeeping here. Being enabled takes a
 * new stamp from the navigator, which compares stamps to find the order in front.
 */
#include "platform/ui/focus_order.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {

// An object with the right name but no control does not end the search: its own children are
// tried, then its siblings.
Selectable* FindControl(const Object& object, const std::string& name) {
    for (const auto& child : object.children()) {
        if (child->isDestroyed()) {
            continue;
        }
        if (child->name() == name) {
            if (auto* control = child->GetComponent<Selectable>()) {
                return control;
            }
        }
        if (Selectable* found = FindControl(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void FocusOrder::SetOrder(Layer layer, std::vector<std::string> names) {
    layer_ = layer;
    names_ = std::move(names);
}

Selectable* FocusOrder::Find(const std::string& name) const {
    return FindControl(gameObject(), name);
}

std::vector<Selectable*> FocusOrder::Reachable() const {
    std::vector<Selectable*> reachable;
    for (const std::string& name : names_) {
        Selectable* control = Find(name);
        // Names without a usable control are skipped, so the result may be shorter than the list
        // but holds no nulls.
        if (control != nullptr && control->IsInteractable() &&
            control->gameObject().activeInHierarchy()) {
            reachable.push_back(control);
        }
    }
    return reachable;
}

void FocusOrder::OnEnable() {
    shownAt_ = engine().Module<FocusNavigator>().NextShowing();
}

void FocusOrder::Inspect(nlohmann::json& out) const {
    out["layer"] = layer_ == Layer::Window ? "window" : "screen";
    out["order"] = names_;
}

}  // namespace platform
