#pragma once
// A control's notification: authored bindings to handlers by name, called first, then the
// listeners added at run time.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handler_table.h"
#include "platform/core/log.h"

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class ControlEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    // False when no listener has this id.
    bool RemoveListener(ListenerId id) {
        for (Entry& entry : listeners_) {
            if (entry.id == id) {
                entry.id = 0;
                entry.listener = nullptr;
                Compact();
                return true;
            }
        }
        return false;
    }
    // Removes the run-time listeners; authored bindings stay.
    void RemoveAllListeners() {
        for (Entry& entry : listeners_) {
            entry.id = 0;
            entry.listener = nullptr;
        }
        Compact();
    }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls `handlerName` from `target`'s handler table on every notification. With no `arg`,
    // a handler that takes the notification's value gets it; others are called without one.
    void AddBinding(Component& target, std::string handlerName, HandlerArg arg = {}) {
        bindings_.push_back({&target, std::move(handlerName), std::move(arg)});
    }
    std::size_t bindingCount() const { return bindings_.size(); }

    void Invoke(Args... args) {
        ++depth_;
        for (std::size_t i = 0; i < bindings_.size(); ++i) {
            CallBinding(bindings_[i], args...);
        }
        // Listeners added while notifying wait for the next notification.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].listener) {
                // A copy: the listener may remove itself while it runs.
                const Listener listener = listeners_[i].listener;
                listener(args...);
            }
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    struct Binding {
        Component* target;
        std::string handler;
        HandlerArg arg;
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
        if (binding.target->isDestroyed()) {
            return;
        }
        const HandlerTable& table = binding.target->Handlers();
        const HandlerEntry* entry = table.Find(binding.handler);
        if (entry == nullptr) {
            Log::Write("UI binding: " + table.className() + " has no handler " + binding.handler);
            return;
        }
        HandlerArg arg = binding.arg;
        if (std::holds_alternative<std::monostate>(arg) && entry->argKind != HandlerArgKind::None) {
            arg = ValueArg(args...);
        }
        if (!table.Call(*binding.target, binding.handler, arg)) {
            Log::Write("UI binding: " + table.className() + "." + binding.handler +
                       " does not take the bound argument");
        }
    }

    void Compact() {
        if (depth_ > 0) {
            return;
        }
        std::erase_if(listeners_, [](const Entry& entry) { return entry.id == 0; });
    }

    std::vector<Binding> bindings_;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace platform
