#pragma once
// Reads string fields of a JSON answer from a web service; bad input gives no value and never
// an exception. An answer beyond a small budget (nested too deep, too many values) is refused
// by a quick scan before it is parsed, with one log line: parsed, it could take the frame and
// hundreds of megabytes.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class JsonReader {
public:
    // Far beyond any answer the game asks for, far below what costs a frame.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxValues = 10000;

    // A reader when `json` is a JSON object or array within the budget; nothing for any other
    // text.
    static std::optional<JsonReader> Parse(std::string_view json) noexcept;
    // The string value of `field` of the JSON object in `json`; nothing when the text is not
    // JSON, not an object, lacks the field or holds something other than a string there.
    static std::optional<std::string> ReadString(std::string_view json,
                                                 std::string_view field) noexcept;

    std::optional<std::string> ReadString(std::string_view field) const noexcept;

private:
    explicit JsonReader(nlohmann::json root) : root_(std::move(root)) {}

    nlohmann::json root_;
};

}  // namespace platform
