/*
 * Passes the positions where a drag starts and ends on to the bound handlers.
 */
#include "platform/ui/drag_events.h"

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"

namespace platform {

void DragEvents::OnBeginDrag(const PointerEvent& event) {
    onBeginDrag_.Invoke(event.position);
}

void DragEvents::OnEndDrag(const PointerEvent& event) {
    onEndDrag_.Invoke(event.position);
}

// A drag still running then finishes without onEndDrag_, because Forget clears the drag target.
void DragEvents::OnDisable() {
    engine().Module<EventSystem>().Forget(*this);
}

}  // namespace platform
