#include "platform/core/handler_table.h"

#include <charconv>
#include <cstdlib>

namespace platform {

namespace {

bool ArgFits(HandlerArgKind kind, const HandlerArg& arg) {
    switch (kind) {
        // A handler without an argument accepts whatever is passed.
        case HandlerArgKind::None:
            return true;
        case HandlerArgKind::Int:
            return std::holds_alternative<int>(arg);
        case HandlerArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case HandlerArgKind::Float:
            return std::holds_alternative<float>(arg);
        case HandlerArgKind::String:
            return std::holds_alternative<std::string>(arg);
    }
    return false;
}

}  // namespace

HandlerTable::HandlerTable(std::string className, std::vector<HandlerEntry> entries,
                           const HandlerTable* base)
    : className_(std::move(className)), entries_(std::move(entries)), base_(base) {}

// Own entries come first, so one hides a base entry of the same name. The base table is not owned
// and must outlive this one.
const HandlerEntry* HandlerTable::Find(std::string_view name) const {
    for (const HandlerEntry& entry : entries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return base_ != nullptr ? base_->Find(name) : nullptr;
}

bool HandlerTable::Call(Component& target, std::string_view name, const HandlerArg& arg) const {
    const HandlerEntry* entry = Find(name);
    return entry != nullptr && CallEntry(target, *entry, arg);
}

bool HandlerTable::CallEntry(Component& target, const HandlerEntry& entry, const HandlerArg& arg) {
    if (!ArgFits(entry.argKind, arg)) {
        return false;
    }
    entry.call(target, arg);
    return true;
}

std::optional<HandlerArg> HandlerTable::ParseArg(HandlerArgKind kind, std::string_view text) {
    switch (kind) {
        case HandlerArgKind::None:
            return text.empty() ? std::optional<HandlerArg>(HandlerArg{}) : std::nullopt;
        case HandlerArgKind::Int: {
            int value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be one number in int range: "12" gives 12, while "12x" stops at
            // the x and is refused.
            if (error != std::errc() || end != text.data() + text.size()) {
                return std::nullopt;
            }
            return HandlerArg{value};
        }
        case HandlerArgKind::Bool:
            if (text == "true" || text == "1") {
                return HandlerArg{true};
            }
            if (text == "false" || text == "0") {
                return HandlerArg{false};
            }
            return std::nullopt;
        case HandlerArgKind::Float: {
            // strtof needs a terminating null, which a string_view does not promise.
            const std::string copy(text);
            char* end = nullptr;
            const float value = std::strtof(copy.c_str(), &end);
            // For empty text strtof leaves end at the start, which is also the end of the copy, so
            // only the empty() test catches it.
            if (copy.empty() || end != copy.c_str() + copy.size()) {
                return std::nullopt;
            }
            return HandlerArg{value};
        }
        case HandlerArgKind::String:
            return HandlerArg{std::string(text)};
    }
    return std::nullopt;
}

}  // namespace platform
