#include "platform/sdl/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
// The measuring size: glyph presence does not depend on it.
constexpr int kProbePixels = 32;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::string PatternFile(FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}

int PatternInt(FcPattern* pattern, const char* name, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, name, 0, &value);
    return value;
}

}  // namespace

std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]))) {
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

FontLibrary::FontLibrary(std::string family) {
    if (FcInit() == FcFalse) {
        Log::Write("Fonts: fontconfig did not start");
        return;
    }
    for (int style = 0; style < 4; ++style) {
        FindChain(family, style);
    }
    if (!ok()) {
        Log::Write("Fonts: no font found for " + family);
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) {
        TTF_CloseFont(font);
    }
}

void FontLibrary::FindChain(const std::string& family, int style) {
    const bool bold = (style & 1) != 0;
    const bool italic = (style & 2) != 0;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    Chain& chain = chains_[style];
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        if (std::string file = PatternFile(match); !file.empty()) {
            chain.files.push_back(std::move(file));
            chain.synthesiseBold = bold && PatternInt(match, FC_WEIGHT, 0) < FC_WEIGHT_DEMIBOLD;
            chain.synthesiseItalic =
                italic && PatternInt(match, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        }
        FcPatternDestroy(match);
    }
    // Trimmed: only fonts that add characters the ones before them lack.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont; ++i) {
            std::string file = PatternFile(sorted->fonts[i]);
            if (!file.empty() &&
                std::find(chain.files.begin(), chain.files.end(), file) == chain.files.end()) {
                chain.files.push_back(std::move(file));
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
}

const std::string& FontLibrary::PrimaryFile(bool bold, bool italic) const {
    static const std::string none;
    const Chain& chain = chains_[StyleIndex(bold, italic)];
    return chain.files.empty() ? none : chain.files.front();
}

TTF_Font* FontLibrary::Open(int style, int index, int pixels) {
    Chain& chain = chains_[style];
    if (index < 0 || index >= static_cast<int>(chain.files.size())) {
        return nullptr;
    }
    const std::string& file = chain.files[index];
    auto key = std::make_pair(file, pixels);
    auto it = open_.find(key);
    if (it == open_.end()) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
        if (font == nullptr) {
            Log::Write("Fonts: cannot open " + file + ": " + TTF_GetError());
        }
        it = open_.emplace(std::move(key), font).first;
    }
    return it->second;
}

TTF_Font* FontLibrary::Font(bool bold, bool italic, int index, int pixels) {
    const int style = StyleIndex(bold, italic);
    TTF_Font* font = Open(style, index, pixels);
    if (font != nullptr && index == 0) {
        const Chain& chain = chains_[style];
        // A shared file: another chain may have set its own synthetic style on it.
        TTF_SetFontStyle(font, (chain.synthesiseBold ? TTF_STYLE_BOLD : 0) |
                                   (chain.synthesiseItalic ? TTF_STYLE_ITALIC : 0));
    } else if (font != nullptr) {
        TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    return font;
}

int FontLibrary::FontFor(int style, std::uint32_t codePoint) {
    Chain& chain = chains_[style];
    if (auto it = chain.coverage.find(codePoint); it != chain.coverage.end()) {
        return it->second;
    }
    int found = -1;
    for (int i = 0; i < static_cast<int>(chain.files.size()) && found < 0; ++i) {
        TTF_Font* font = Open(style, i, kProbePixels);
        if (font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0) {
            found = i;
        }
    }
    chain.coverage.emplace(codePoint, found);
    return found;
}

bool FontLibrary::Provides(bool bold, bool italic, std::uint32_t codePoint) {
    return FontFor(StyleIndex(bold, italic), codePoint) >= 0;
}

void FontLibrary::Split(std::string_view text, bool bold, bool italic, std::vector<Segment>& out) {
    out.clear();
    const int style = StyleIndex(bold, italic);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        const std::uint32_t code = NextCodePoint(text, pos);
        // Spaces and controls go with whatever font is drawing around them.
        const bool neutral = code <= 0x20;
        int font = neutral ? -1 : FontFor(style, code);
        if (font < 0) {
            font = neutral && !out.empty() ? out.back().font : 0;
        }
        if (!out.empty() && out.back().font == font && out.back().end == begin) {
            out.back().end = pos;
        } else {
            out.push_back({font, begin, pos});
        }
    }
}

}  // namespace platform
