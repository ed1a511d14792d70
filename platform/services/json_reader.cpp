/*
 * Turns JSON text into a reader and looks up string fields, folding every failure into an empty
 * optional. Parse runs the linear OverBudget scan first, then the parser, and keeps the tree only
 * if its root is an object or array. The static ReadString chains Parse and the member lookup, so
 * it parses the text anew on each call.
 */
#include "platform/services/json_reader.h"

#include "platform/core/log.h"

namespace platform {
namespace {

// Why `json` is refused before parsing, or nothing. Brackets and commas inside strings do not
// count; a text that is not JSON at all is left for the parser to refuse.
std::optional<std::string> OverBudget(std::string_view json) {
    int depth = 0;
    // Starts at one because commas only separate: [1,2,3] has two commas and counts three. Nested
    // containers add nothing themselves, so [[1],[2]] counts two.
    std::size_t values = 1;
    bool inString = false;
    bool escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Arrays and objects share one depth: 64 open at once pass, the 65th is refused.
                if (++depth > JsonReader::kMaxDepth) {
                    return "it nests deeper than " + std::to_string(JsonReader::kMaxDepth) +
                           " levels";
                }
                break;
            case ']':
            case '}':
                --depth;
                break;
            case ',':
                if (++values > JsonReader::kMaxValues) {
                    return "it holds more than " + std::to_string(JsonReader::kMaxValues) +
                           " values";
                }
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<JsonReader> JsonReader::Parse(std::string_view json) noexcept {
    try {
        if (const std::optional<std::string> refusal = OverBudget(json)) {
            Log::Write("JSON answer of " + std::to_string(json.size()) +
                       " bytes refused: " + *refusal);
            return std::nullopt;
        }
        // Without exceptions a syntax error yields a discarded value, which is neither object nor
        // array and so falls through to nothing.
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
        // An array root passes Parse but has no named fields.
        if (!root_.is_object()) {
            return std::nullopt;
        }
        const auto it = root_.find(field);
        if (it == root_.end() || !it->is_string()) {
            return std::nullopt;
        }
        return it->get<std::string>();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
