#pragma once
// A notification with any number of connections. A connection owned by a component drops
// itself when that component is destroyed; connecting and disconnecting during a raise are
// safe (a connection made during a raise is first called by the next one); a raise does not
// allocate.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle_registry.h"

namespace platform {

using ConnectionId = std::uint64_t;

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Calls `method` on `owner` until the connection is dropped, or until `owner` is destroyed
    // when it is a component.
    template <class T>
    ConnectionId Connect(T& owner, void (T::*method)(Args...)) {
        Entry entry = MemberEntry(owner, method);
        if constexpr (std::is_base_of_v<Component, T>) {
            entry.owner = owner.handle();
        }
        return Add(std::move(entry));
    }
    // Calls `callback` until `owner` is destroyed or the connection is dropped.
    ConnectionId Connect(const Component& owner, Callback callback) {
        Entry entry;
        entry.owner = owner.handle();
        entry.callback = std::move(callback);
        return Add(std::move(entry));
    }
    // For a listener that lives at least as long as the signal, or disconnects itself.
    ConnectionId Connect(Callback callback) {
        Entry entry;
        entry.callback = std::move(callback);
        return Add(std::move(entry));
    }

    // False when no live connection has this id.
    bool Disconnect(ConnectionId id) {
        for (Entry& entry : entries_) {
            if (entry.id == id && IsLive(entry)) {
                Drop(entry);
                return true;
            }
        }
        return false;
    }
    // Drops the last connection of `method` on `owner`; nothing when there is none.
    template <class T>
    void Disconnect(T& owner, void (T::*method)(Args...)) {
        const Entry wanted = MemberEntry(owner, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (IsLive(*it) && it->SameMember(wanted)) {
                Drop(*it);
                return;
            }
        }
    }
    void DisconnectAll() {
        for (Entry& entry : entries_) {
            Drop(entry);
        }
    }

    // Calls every live connection in the order they were made.
    void Raise(Args... args) {
        // By index: a callback may connect and so move the storage; those wait for the next
        // raise, so only the entries present now are visited.
        const std::size_t count = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            if (!AllLive() && !IsLive(entries_[i])) {
                continue;
            }
            if (entries_[i].call != nullptr) {
                const Entry& entry = entries_[i];
                entry.call(entry.target, entry.method, args...);
            } else if (entries_[i].callback) {
                // A copy could allocate; move it out so the callback survives the storage
                // moving under it, and back in afterwards. (A raise from inside this callback
                // finds it empty and passes it by.)
                Callback callback = std::move(entries_[i].callback);
                callback(args...);
                if (i < entries_.size() && entries_[i].id != 0) {
                    entries_[i].callback = std::move(callback);
                }
            }
        }
        --raising_;
        Compact();
    }

    // Live connections: a destroyed owner's no longer count.
    std::size_t size() const {
        std::size_t live = 0;
        for (const Entry& entry : entries_) {
            live += IsLive(entry) ? 1 : 0;
        }
        return live;
    }
    bool empty() const { return size() == 0; }
    // Entries held, those of destroyed owners not yet removed among them: at most the live ones
    // and those that died since the last connect or raise.
    std::size_t held() const { return entries_.size(); }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Trampoline = void (*)(void* target, const MethodBytes& method, Args... args);

    struct Entry {
        ConnectionId id = 0;  // 0 once dropped
        Handle owner;         // none for a connection without an owner
        Callback callback;
        void* target = nullptr;
        Trampoline call = nullptr;
        MethodBytes method{};

        bool SameMember(const Entry& other) const {
            return call != nullptr && target == other.target && call == other.call &&
                   method == other.method;
        }
    };

    template <class T>
    static Entry MemberEntry(T& owner, void (T::*method)(Args...)) {
        using Method = void (T::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(MethodBytes));
        Entry entry;
        entry.target = &owner;
        std::memcpy(entry.method.data(), &method, sizeof(Method));
        entry.call = [](void* object, const MethodBytes& bytes, Args... args) {
            Method m;
            std::memcpy(&m, bytes.data(), sizeof(Method));
            (static_cast<T*>(object)->*m)(args...);
        };
        return entry;
    }

    ConnectionId Add(Entry entry) {
        // A signal that is seldom raised (a key, a wheel) would otherwise keep the entries of
        // every owner destroyed since, one set per play screen, for the whole run.
        Compact();
        entry.id = nextId_++;
        entries_.push_back(std::move(entry));
        return entries_.back().id;
    }

    static bool IsLive(const Entry& entry) {
        return entry.id != 0 && (entry.owner.index == 0 ||
                                 HandleRegistry::Instance().Resolve(entry.owner) != nullptr);
    }

    // True while no entry can have died since the last compaction found them all live: nothing
    // dropped and no handle released since. Saves resolving every owner on every raise.
    bool AllLive() const {
        return !mayHoldDead_ && HandleRegistry::Instance().releases() == checkedAt_;
    }

    void Drop(Entry& entry) {
        entry.id = 0;
        mayHoldDead_ = true;
        if (raising_ == 0) {
            entry.callback = nullptr;
            Compact();
        }
    }

    void Compact() {
        if (raising_ > 0 || AllLive()) {
            return;
        }
        std::erase_if(entries_, [](const Entry& entry) { return !IsLive(entry); });
        mayHoldDead_ = false;
        checkedAt_ = HandleRegistry::Instance().releases();
    }

    std::vector<Entry> entries_;
    // Entries may be dead until the next compaction; with checkedAt_, what AllLive reads.
    bool mayHoldDead_ = false;
    std::uint64_t checkedAt_ = 0;
    ConnectionId nextId_ = 1;
    int raising_ = 0;
};

}  // namespace platform
