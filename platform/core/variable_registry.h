#pragma once
// Named views of the game's shared statics, so that automation can print and set them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class VariableRegistry {
public:
    void Add(std::string name, int* value);
    void Add(std::string name, bool* value);
    void Add(std::string name, float* value);
    void Add(std::string name, std::string* value);
    // A read-only view.
    void Add(std::string name, const int* value);

    bool Has(std::string_view name) const;
    // Parses `text` into the variable's type; false when the name is unknown, read-only or the
    // text does not fit.
    bool Set(std::string_view name, std::string_view text);
    void WriteJson(nlohmann::json& out) const;

private:
    struct Entry {
        std::string name;
        std::function<void(nlohmann::json&)> read;
        std::function<bool(std::string_view)> write;  // empty for read-only views
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
