#pragma once
// The one listener a cross-promotion format tells of its picture and its closing, kept on
// signals: a listener that is a component drops out when it is destroyed, any other leaves when
// it is destroyed (its interface's destructor forgets it), so no call reaches a removed one.

#include "platform/core/component.h"
#include "platform/core/signal.h"

template <class Interface>
class PomvexListener {
public:
    // Replaces the listener; null leaves none.
    void Set(Interface* listener) {
        loaded_.DisconnectAll();
        failed_.DisconnectAll();
        closed_.DisconnectAll();
        current_ = listener;
        if (listener == nullptr) {
            return;
        }
        if (const auto* owner = dynamic_cast<const platform::Component*>(listener)) {
            loaded_.Connect(*owner, [listener] { listener->onLoad(); });
            failed_.Connect(*owner, [listener] { listener->onFail(); });
            closed_.Connect(*owner, [listener] { listener->onClose(); });
            return;
        }
        loaded_.Connect(*listener, &Interface::onLoad);
        failed_.Connect(*listener, &Interface::onFail);
        closed_.Connect(*listener, &Interface::onClose);
    }
    // Drops `listener` when it is the one set.
    void Forget(const Interface& listener) {
        if (current_ == &listener) {
            Set(nullptr);
        }
    }

    // Tell the listener, when one is set and alive.
    void onLoad() { loaded_.Raise(); }
    void onFail() { failed_.Raise(); }
    void onClose() { closed_.Raise(); }

private:
    platform::Signal<> loaded_;
    platform::Signal<> failed_;
    platform::Signal<> closed_;
    // Compared in Forget only, never called through.
    const Interface* current_ = nullptr;
};
