#pragma once
// A component class's callable methods, listed once by name: they serve delayed calls by
// name, authored control bindings and the automation `call` command.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Component;

using HandlerArg = std::variant<std::monostate, int, bool, float, std::string>;

enum class HandlerArgKind { None = 0, Int = 1, Bool = 2, Float = 3, String = 4 };

struct HandlerEntry {
    std::string name;
    HandlerArgKind argKind = HandlerArgKind::None;
    std::function<void(Component&, const HandlerArg&)> call;
};

// Builds an entry from a member function with no argument or one int, bool, float or string.
template <class T>
HandlerEntry Handler(std::string name, void (T::*method)()) {
    return {std::move(name), HandlerArgKind::None,
            [method](Component& c, const HandlerArg&) { (static_cast<T&>(c).*method)(); }};
}
template <class T>
HandlerEntry Handler(std::string name, void (T::*method)(int)) {
    return {std::move(name), HandlerArgKind::Int, [method](Component& c, const HandlerArg& a) {
                (static_cast<T&>(c).*method)(std::get<int>(a));
            }};
}
template <class T>
HandlerEntry Handler(std::string name, void (T::*method)(bool)) {
    return {std::move(name), HandlerArgKind::Bool, [method](Component& c, const HandlerArg& a) {
                (static_cast<T&>(c).*method)(std::get<bool>(a));
            }};
}
template <class T>
HandlerEntry Handler(std::string name, void (T::*method)(float)) {
    return {std::move(name), HandlerArgKind::Float, [method](Component& c, const HandlerArg& a) {
                (static_cast<T&>(c).*method)(std::get<float>(a));
            }};
}
template <class T>
HandlerEntry Handler(std::string name, void (T::*method)(const std::string&)) {
    return {std::move(name), HandlerArgKind::String, [method](Component& c, const HandlerArg& a) {
                (static_cast<T&>(c).*method)(std::get<std::string>(a));
            }};
}

class HandlerTable {
public:
    // `base` lets a derived class keep the entries of the class it extends.
    HandlerTable(std::string className, std::vector<HandlerEntry> entries,
                 const HandlerTable* base = nullptr);

    const std::string& className() const { return className_; }
    const HandlerEntry* Find(std::string_view name) const;
    const std::vector<HandlerEntry>& entries() const { return entries_; }

    // Calls `name` on `target`; false when the name is unknown or the argument does not fit.
    bool Call(Component& target, std::string_view name, const HandlerArg& arg = {}) const;
    // Calls an entry found before; false when the argument does not fit.
    static bool CallEntry(Component& target, const HandlerEntry& entry, const HandlerArg& arg);

    // Parses automation text into the argument kind an entry takes.
    static std::optional<HandlerArg> ParseArg(HandlerArgKind kind, std::string_view text);

private:
    std::string className_;
    std::vector<HandlerEntry> entries_;
    const HandlerTable* base_;
};

}  // namespace platform
