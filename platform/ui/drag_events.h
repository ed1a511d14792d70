#pragma once
// Reports the start and the end of a pointer drag over its object, with the pointer position
// in canvas units (bound to handlers such as OnDrag_Begin and OnDrag_End).

#include "platform/core/component.h"
#include "platform/ui/control_event.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class DragEvents final : public Component, public PointerHandler {
public:
    ControlEvent<Vector2>& onBeginDrag() { return onBeginDrag_; }
    ControlEvent<Vector2>& onEndDrag() { return onEndDrag_; }

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void CheckReferences(ReferenceCheck& check) const override {
        onBeginDrag_.CheckBindings(check);
        onEndDrag_.CheckBindings(check);
    }

protected:
    void OnDisable() override;

private:
    ControlEvent<Vector2> onBeginDrag_;
    ControlEvent<Vector2> onEndDrag_;
};

}  // namespace platform
