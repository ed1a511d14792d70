/*
 * Lets text read and change variables that live elsewhere. Each Add overload stores a name with
 * closures over the caller's pointer: one puts the current value into JSON, the other, where there
 * is one, parses text into it. Set and WriteJson run these without knowing the type. The registry
 * does not own the variables, so they must stay alive as long as it is used.
 */
#include "platform/core/variable_registry.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/utf8.h"

namespace platform {

namespace {

// The number must fill the whole text: "-12" passes, while an empty text, "12x", "+5" and a value
// too large for an int are refused.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void VariableRegistry::Add(std::string name, int* value) {
    entries_.push_back({std::move(name), [value](nlohmann::json& out) { out = *value; },
                        [value](std::string_view text) { return ParseInt(text, *value); }});
}

void VariableRegistry::Add(std::string name, const int* value) {
    // The empty write closure is what marks a view read-only: Set tests it before the call.
    entries_.push_back({std::move(name), [value](nlohmann::json& out) { out = *value; }, {}});
}

void VariableRegistry::Add(std::string name, bool* value) {
    entries_.push_back({std::move(name), [value](nlohmann::json& out) { out = *value; },
                        [value](std::string_view text) {
                            // Just these four spellings are taken; "True" is refused and leaves
                            // the variable as it was.
                            if (text == "true" || text == "1") {
                                *value = true;
                                return true;
                            }
                            if (text == "false" || text == "0") {
                                *value = false;
                                return true;
                            }
                            return false;
                        }});
}

void VariableRegistry::Add(std::string name, float* value) {
    entries_.push_back({std::move(name), [value](nlohmann::json& out) { out = *value; },
                        [value](std::string_view text) {
                            // strtof needs a terminating zero, which a string_view does not
                            // promise.
                            const std::string copy(text);
                            char* end = nullptr;
                            const float parsed = std::strtof(copy.c_str(), &end);
                            // For an empty text strtof stops at the start, which is also the end,
                            // so the pointer check alone would let it pass. "1.5x" fails because
                            // parsing stops at the x.
                            if (copy.empty() || end != copy.c_str() + copy.size()) {
                                return false;
                            }
                            *value = parsed;
                            return true;
                        }});
}

void VariableRegistry::Add(std::string name, std::string* value) {
    entries_.push_back({std::move(name), [value](nlohmann::json& out) { out = *value; },
                        [value](std::string_view text) {
                            // A script may carry any bytes; the statics hold valid text.
                            *value = Utf8::Repaired(text);
                            return true;
                        }});
}

bool VariableRegistry::Has(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            return true;
        }
    }
    return false;
}

bool VariableRegistry::Set(std::string_view name, std::string_view text) {
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            // The first entry of that name decides, even when it is read-only or refuses the text.
            return entry.write && entry.write(text);
        }
    }
    return false;
}

void VariableRegistry::WriteJson(nlohmann::json& out) const {
    // Whatever `out` held is dropped, and an empty registry gives an empty object instead of null.
    out = nlohmann::json::object();
    for (const Entry& entry : entries_) {
        entry.read(out[entry.name]);
    }
}

}  // namespace platform
