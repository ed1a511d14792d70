#include "privacy/privacy_localized_text.h"

#include "platform/core/object.h"
#include "platform/ui/label.h"
#include "privacy/privacy_localizator.h"

namespace {

constexpr char32_t kMalformed = 0xFFFD;

// One UTF-8 sequence at `pos`: its code point (kMalformed for a bad one) and its length.
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

Decoded DecodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return {lead < 0x80 ? lead : kMalformed, 1};
    }
    char32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size() ||
            (static_cast<unsigned char>(text[pos + i]) & 0xC0u) != 0x80u) {
            return {kMalformed, 1};
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3Fu);
    }
    return {code, length};
}

void Encode(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Latin Extended-A pairs a capital at the even code point with its small letter after it,
// except in the stretches that pair the other way round.
char32_t LatinExtendedUpper(char32_t c) {
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool small = oddCapitals ? (c % 2 == 0) : (c % 2 == 1);
    if (c == 0x131) {
        return U'I';  // dotless ı
    }
    if (c == 0x17F) {
        return U'S';  // long ſ
    }
    if (c == 0x138 || c == 0x149 || !small) {
        return c;  // ĸ and ŉ have no capital
    }
    return c - 1;
}

// Greek written in capitals drops the accent: ά and Ά give Α.
char32_t GreekUpper(char32_t c) {
    switch (c) {
        case 0x386:
        case 0x3AC:
            return 0x391;  // ά
        case 0x388:
        case 0x3AD:
            return 0x395;  // έ
        case 0x389:
        case 0x3AE:
            return 0x397;  // ή
        case 0x38A:
        case 0x3AF:
            return 0x399;  // ί
        case 0x390:
            return 0x3AA;  // ΐ
        case 0x3B0:
            return 0x3AB;  // ΰ
        case 0x38C:
        case 0x3CC:
            return 0x39F;  // ό
        case 0x38E:
        case 0x3CD:
            return 0x3A5;  // ύ
        case 0x38F:
        case 0x3CE:
            return 0x3A9;  // ώ
        case 0x3C2:
            return 0x3A3;  // final ς
        default:
            break;
    }
    return (c >= 0x3B1 && c <= 0x3CB) ? c - 0x20 : c;
}

char32_t UpperOf(char32_t c, bool dottedI) {
    if (c >= U'a' && c <= U'z') {
        return c == U'i' && dottedI ? 0x130 : c - 0x20;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {  // à..þ, not ÷
        return c - 0x20;
    }
    if (c >= 0x100 && c <= 0x17F) {
        return LatinExtendedUpper(c);
    }
    switch (c) {
        case 0x1A1:  // ơ
        case 0x1B0:  // ư
        case 0x219:  // ș
        case 0x21B:  // ț
            return c - 1;
        case 0x259:  // ə
            return 0x18F;
        default:
            break;
    }
    if (c >= 0x370 && c <= 0x3FF) {
        return GreekUpper(c);
    }
    if (c >= 0x430 && c <= 0x44F) {  // а..я
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {  // ѐ..џ, ё among them
        return c - 0x50;
    }
    if (c >= 0x1E00 && c <= 0x1EFF && c % 2 == 1 && (c < 0x1E96 || c > 0x1E9F)) {
        return c - 1;  // Vietnamese tone marks, pairs like Latin Extended-A
    }
    return c;
}

// The length of the markup tag at `pos`, or 0 when none starts there.
std::size_t TagAt(std::string_view text, std::size_t pos) {
    for (const std::string_view tag : {"<b>", "</b>", "<i>", "</i>"}) {
        if (text.substr(pos, tag.size()) == tag) {
            return tag.size();
        }
    }
    return 0;
}

}  // namespace

std::string PrivacyLocalizedText::UpperCase(std::string_view text, bool dottedI) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t pos = 0; pos < text.size();) {
        if (const std::size_t tag = TagAt(text, pos); tag > 0) {
            out.append(text.substr(pos, tag));
            pos += tag;
            continue;
        }
        const Decoded decoded = DecodeAt(text, pos);
        if (decoded.codePoint == 0xDF) {  // ß has no single capital in use
            out.append("SS");
            pos += decoded.length;
            continue;
        }
        const char32_t upper =
            decoded.codePoint == kMalformed ? kMalformed : UpperOf(decoded.codePoint, dottedI);
        if (upper == decoded.codePoint || upper == kMalformed) {
            out.append(text.substr(pos, decoded.length));
        } else {
            Encode(out, upper);
        }
        pos += decoded.length;
    }
    return out;
}

void PrivacyLocalizedText::setKey(const std::string& textKey) {
    if (auto* label = gameObject().GetComponent<platform::Label>()) {
        label->SetText(PrivacyLocalizator::GetTextValue(textKey));
    }
}

const platform::HandlerTable& PrivacyLocalizedText::Handlers() const {
    static const platform::HandlerTable table(
        "PrivacyLocalizedText",
        {platform::Handler<PrivacyLocalizedText>("setKey", &PrivacyLocalizedText::setKey)});
    return table;
}

void PrivacyLocalizedText::Awake() {
    if (key.empty()) {
        return;
    }
    auto* label = gameObject().GetComponent<platform::Label>();
    if (label == nullptr) {
        return;
    }
    const std::string& text = PrivacyLocalizator::GetTextValue(key);
    using Language = PrivacyLocalizator::Language;
    const Language language = PrivacyLocalizator::activeLanguage;
    const bool dottedI = language == Language::Turkish || language == Language::Azerbaidjan;
    label->SetText(Upper ? UpperCase(text, dottedI) : text);
}
