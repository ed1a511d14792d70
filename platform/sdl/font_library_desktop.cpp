// Where the desktop finds its fonts: fontconfig's choice for a family or a language, with its
// sorted fallbacks, and each face's character set from fontconfig's cache.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/sdl/font_library.h"

namespace platform {

namespace {

// The string belongs to the pattern, so it is copied out before the pattern is destroyed. An empty
// result makes BuildChain pass the font over.
std::string PatternFile(FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(file);
}

// fontconfig leaves `value` alone when the property is missing, so the fallback stands.
int PatternInt(FcPattern* pattern, const char* name, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, name, 0, &value);
    return value;
}

// The pattern owns the set it returns. FcCharSetCopy takes a reference of our own, which outlives
// the pattern and which ReleaseFace gives back.
FcCharSet* PatternCharset(FcPattern* pattern) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return nullptr;
    }
    return FcCharSetCopy(charset);
}

}  // namespace

// Expects chains_ to be empty, so that the four styles land at indices 0 to 3, where StyleIndex
// looks for them.
void FontLibrary::Find() {
    if (FcInit() == FcFalse) {
        findProblem_ = "Fonts: fontconfig did not start";
        // Four empty chains keep lookups by style in range, and ok() then gives false.
        chains_.resize(4);
        return;
    }
    for (int style = 0; style < 4; ++style) {
        chains_.push_back(BuildChain(family_, "", style));
        byLanguage_.emplace(std::make_pair(style, std::string()), style);
    }
    if (chains_[0].faces.empty()) {
        findProblem_ = "Fonts: no font found for " + family_;
    }
}

// Style 3 is bold and italic, one bit each. The best match goes in first and so becomes the
// primary face; the sorted fallbacks follow.
FontLibrary::Chain FontLibrary::BuildChain(const std::string& family, const std::string& language,
                                           int style) const {
    const bool bold = (style & 1) != 0;
    const bool italic = (style & 2) != 0;
    FcPattern* pattern = FcPatternCreate();
    // A script's own chain asks for the language alone: naming the family would put it first
    // even where it draws the script poorly.
    const std::string& wanted = language.empty() ? family : std::string("sans-serif");
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
    if (!language.empty()) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before matching: the first applies the user's configuration,
    // the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    Chain chain;
    const auto add = [&](FcPattern* font) {
        std::string file = PatternFile(font);
        const int index = PatternInt(font, FC_INDEX, 0);
        // The sorted list can repeat the best match. A collection holds several faces in one file,
        // so the index must differ too before a face counts as new.
        const bool known = std::any_of(chain.faces.begin(), chain.faces.end(), [&](const Face& f) {
            return f.file == file && f.index == index;
        });
        if (file.empty() || known) {
            return;
        }
        Face face;
        face.file = std::move(file);
        face.index = index;
        // Demibold is already heavy enough, and a font that states no weight counts as light.
        face.synthesiseBold = bold && PatternInt(font, FC_WEIGHT, 0) < FC_WEIGHT_DEMIBOLD;
        // Oblique faces count as slanted, so only an upright one is slanted artificially.
        face.synthesiseItalic =
            italic && PatternInt(font, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        face.charset = PatternCharset(font);
        chain.faces.push_back(std::move(face));
    };
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        add(match);
        FcPatternDestroy(match);
    }
    // Trimmed: only fonts that add characters the ones before them lack.
    if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont; ++i) {
            add(sorted->fonts[i]);
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return chain;
}

// A face without a character set is never chosen by FontFor.
bool FontLibrary::HasChar(const Face& face, std::uint32_t codePoint) {
    return face.charset != nullptr && FcCharSetHasChar(face.charset, codePoint) != FcFalse;
}

// Clearing the pointer makes a second release harmless.
void FontLibrary::ReleaseFace(Face& face) {
    if (face.charset != nullptr) {
        FcCharSetDestroy(face.charset);
        face.charset = nullptr;
    }
}

// fontconfig's faces are all there from the start.
void FontLibrary::AskForTypingFaces() {}

// With this false, TakeTypingFaces never rebuilds the chains on the desktop.
bool FontLibrary::TypingFacesArrived() const {
    return false;
}

}  // namespace platform
