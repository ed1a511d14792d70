#include "common/localized_text.h"

#include "common/localizator.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

namespace {

// One UTF-8 sequence at `pos`: its code point and length. Sequences longer than two bytes
// hold no letter with a capital here, and a malformed byte stands for itself; both keep the
// replacement character as their code point and are copied unchanged.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

constexpr char32_t kUnchanged = 0xFFFD;

bool IsContinuation(std::string_view text, std::size_t pos) {
    return pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0u) == 0x80u;
}

Decoded DecodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(text, pos + i)) {
            return {kUnchanged, 1};
        }
    }
    if (length != 2) {
        return {kUnchanged, length};
    }
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    return {static_cast<char32_t>(((lead & 0x1Fu) << 6) | (second & 0x3Fu)), 2};
}

// Lower-case letters of Latin-1 and basic Cyrillic that have a capital of their own.
char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {  // à..þ, not ÷
        return c - 0x20;
    }
    if (c >= 0x430 && c <= 0x44F) {  // а..я
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {  // ѐ..џ, ё among them
        return c - 0x50;
    }
    return c;
}

void AppendTwoByte(std::string& out, char32_t c) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

}  // namespace

std::string LocalizedText::UpperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded decoded = DecodeAt(text, pos);
        const char32_t upper = UpperOf(decoded.codePoint);
        if (upper == decoded.codePoint) {
            out.append(text.substr(pos, decoded.length));
        } else if (upper < 0x80) {
            out.push_back(static_cast<char>(upper));
        } else {
            AppendTwoByte(out, upper);  // every capital above is below U+0800
        }
        pos += decoded.length;
    }
    return out;
}

const platform::HandlerTable& LocalizedText::Handlers() const {
    static const platform::HandlerTable table("LocalizedText", {});
    return table;
}

void LocalizedText::Start() {
    if (key.empty()) {
        return;
    }
    auto* label = gameObject().GetComponent<platform::Label>();
    if (label == nullptr) {
        return;
    }
    const std::string& text = Localizator::GetTextValue(key);
    label->SetText(ToUpper ? UpperCase(text) : text);
}
