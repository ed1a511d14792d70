#pragma once
// A control's notification: authored bindings to handlers by name, called first, then the
// listeners added at run time. Bindings and owned listeners of a destroyed component drop out.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/handler_table.h"
#include "platform/core/log.h"
#include "platform/core/reference_check.h"
#include "platform/core/signal.h"

namespace platform {

using ListenerId = ConnectionId;

template <class... Args>
class ControlEvent {
public:
    using Listener = std::function<void(Args...)>;

    // A listener that lives at least as long as the control, or removes itself.
    ListenerId AddListener(Listener listener) { return listeners_.Connect(std::move(listener)); }
    // A listener that is dropped when `owner` is destroyed.
    ListenerId AddListener(const Component& owner, Listener listener) {
        return listeners_.Connect(owner, std::move(listener));
    }
    // False when no listener has this id.
    bool RemoveListener(ListenerId id) { return listeners_.Disconnect(id); }
    // Removes the run-time listeners; authored bindings stay.
    void RemoveAllListeners() { listeners_.DisconnectAll(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls `handlerName` from `target`'s handler table on every notification, while `target`
    // lives. With no `arg`, a handler that takes the notification's value gets it; others are
    // called without one.
    void AddBinding(Component& target, std::string handlerName, HandlerArg arg = {}) {
        bindings_.push_back(
            {ComponentRef<Component>(target), std::move(handlerName), std::move(arg)});
    }
    std::size_t bindingCount() const { return bindings_.size(); }
    // Names every bound handler its target lacks, when the control's screen is built rather
    // than when a player first presses it.
    void CheckBindings(ReferenceCheck& check) const {
        for (const Binding& binding : bindings_) {
            if (const Component* target = binding.target.Get()) {
                check.RequireHandler(target->Handlers(), binding.handler);
            }
        }
    }

    void Invoke(Args... args) {
        for (std::size_t i = 0; i < bindings_.size(); ++i) {
            CallBinding(bindings_[i], args...);
        }
        listeners_.Raise(args...);
    }

private:
    struct Binding {
        ComponentRef<Component> target;
        std::string handler;
        HandlerArg arg;
        // The handler found by name, kept with the table it came from so that a notification
        // looks it up only once (a table is its class's and outlives every binding).
        mutable const HandlerTable* table = nullptr;
        mutable const HandlerEntry* entry = nullptr;
    };

    // The notification's value as a handler argument, when it is one a handler can take.
    static HandlerArg ValueArg() { return {}; }
    template <class T>
    static HandlerArg ValueArg(const T& value) {
        using Value = std::decay_t<T>;
        if constexpr (std::is_same_v<Value, float> || std::is_same_v<Value, int> ||
                      std::is_same_v<Value, bool> || std::is_same_v<Value, std::string>) {
            return HandlerArg{value};
        } else {
            return HandlerArg{};
        }
    }

    static void CallBinding(const Binding& binding, const Args&... args) {
        Component* target = binding.target.Get();
        if (target == nullptr) {
            return;
        }
        const HandlerTable& table = target->Handlers();
        if (binding.table != &table) {
            binding.table = &table;
            binding.entry = table.Find(binding.handler);
        }
        const HandlerEntry* entry = binding.entry;
        if (entry == nullptr) {
            Log::Write("UI binding: " + table.className() + " has no handler " + binding.handler);
            return;
        }
        const bool takesValue = std::holds_alternative<std::monostate>(binding.arg) &&
                                entry->argKind != HandlerArgKind::None;
        const bool called = takesValue ? HandlerTable::CallEntry(*target, *entry, ValueArg(args...))
                                       : HandlerTable::CallEntry(*target, *entry, binding.arg);
        if (!called) {
            Log::Write("UI binding: " + table.className() + "." + binding.handler +
                       " does not take the bound argument");
        }
    }

    std::vector<Binding> bindings_;
    Signal<Args...> listeners_;
};

}  // namespace platform
