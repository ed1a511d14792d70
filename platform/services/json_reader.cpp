/*
 * Parses JSON text and hands out top-level string fields, turning bad input and exceptions alike
 * into an empty result.
 */
#include "platform/services/json_reader.h"

namespace platform {

std::optional<JsonReader> JsonReader::Parse(std::string_view json) noexcept {
    try {
        // With exceptions off, malformed text yields a discarded value, which is neither object
        // nor array and so fails the test below.
        nlohmann::json root =
            nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
        if (root.is_object() || root.is_array()) {
            return JsonReader(std::move(root));
        }
    } catch (...) {
        // Out of memory on a huge answer reads as no answer.
    }
    return std::nullopt;
}

std::optional<std::string> JsonReader::ReadString(std::string_view json,
                                                  std::string_view field) noexcept {
    const auto reader = Parse(json);
    return reader ? reader->ReadString(field) : std::nullopt;
}

std::optional<std::string> JsonReader::ReadString(std::string_view field) const noexcept {
    try {
        // Parse accepts arrays as well, but they have no named fields.
        if (!root_.is_object()) {
            return std::nullopt;
        }
        const auto it = root_.find(field);
        if (it == root_.end() || !it->is_string()) {
            return std::nullopt;
        }
        // Copying the string can run out of memory; the catch keeps that from ending the program
        // through noexcept.
        return it->get<std::string>();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
