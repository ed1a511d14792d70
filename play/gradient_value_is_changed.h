#pragma once
// The grey level's notification list: no-argument callbacks, each bound to an object and one of
// its methods, called in the order they were added.

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

class GradientValueIsChanged {
public:
    template <class T>
    void Add(T& target, void (T::*method)()) {
        entries_.push_back(MakeEntry(target, method));
    }

    // Takes out the last entry with the same object and method; nothing when there is none.
    template <class T>
    void Remove(T& target, void (T::*method)()) {
        RemoveEntry(MakeEntry(target, method));
    }

    // Calls every entry in list order. An entry removed during the call is skipped from then
    // on; one added during it is first called by the next raise.
    void Raise();

    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Trampoline = void (*)(void* target, const MethodBytes& method);

    struct Entry {
        void* target = nullptr;  // null once removed during a raise
        Trampoline call = nullptr;
        MethodBytes method{};

        bool SameAs(const Entry& other) const {
            return target == other.target && call == other.call && method == other.method;
        }
    };

    template <class T>
    static Entry MakeEntry(T& target, void (T::*method)()) {
        using Method = void (T::*)();
        static_assert(sizeof(Method) <= sizeof(MethodBytes));
        Entry entry;
        entry.target = &target;
        std::memcpy(entry.method.data(), &method, sizeof(Method));
        entry.call = [](void* object, const MethodBytes& bytes) {
            Method m;
            std::memcpy(&m, bytes.data(), sizeof(Method));
            (static_cast<T*>(object)->*m)();
        };
        return entry;
    }

    void RemoveEntry(const Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    int raising_ = 0;  // depth of nested raises; removals only mark entries while above 0
    bool hasRemoved_ = false;
};
