/*
 * Turns UTF-8 text into stretches that each name a chain, a face and a script, and hands out the
 * SDL_ttf font that draws them. Split decodes a character, finds its script and that script's
 * language, and asks FontFor for the first face in the chain that has it; Font later opens or
 * resizes that face and sets it up for shaping. Find fills the chains from a thread the
 * constructor starts, so public methods that read them call Wait first and private helpers rely on
 * that. Chains, coverage answers and open fonts are kept until Forget drops them, after which
 * earlier chain numbers and font pointers are stale.
 */
#include "platform/sdl/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/device.h"
#include "platform/core/engine.h"

#include "platform/core/log.h"

namespace platform {

namespace {

// Given for malformed UTF-8, so bad bytes pass through the font lookup like an ordinary character.
constexpr std::uint32_t kReplacement = 0xFFFD;

// Both ends are inclusive. ScriptOf searches by `first` alone, so the ranges must stay sorted and
// must not overlap.
struct ScriptRange {
    std::uint32_t first;
    std::uint32_t last;
    FontLibrary::Script script;
};

// Sorted by first code point; whatever falls outside is Common.
constexpr ScriptRange kScriptRanges[] = {
    {'A', 'Z', FontLibrary::Script::Latin},
    {'a', 'z', FontLibrary::Script::Latin},
    {0x00C0, 0x00D6, FontLibrary::Script::Latin},
    {0x00D8, 0x00F6, FontLibrary::Script::Latin},
    {0x00F8, 0x024F, FontLibrary::Script::Latin},
    {0x0370, 0x03FF, FontLibrary::Script::Greek},
    {0x0400, 0x052F, FontLibrary::Script::Cyrillic},
    {0x0590, 0x05FF, FontLibrary::Script::Hebrew},
    {0x0600, 0x06FF, FontLibrary::Script::Arabic},
    {0x0750, 0x077F, FontLibrary::Script::Arabic},
    {0x08A0, 0x08FF, FontLibrary::Script::Arabic},
    {0x0900, 0x097F, FontLibrary::Script::Devanagari},
    {0x0E00, 0x0E7F, FontLibrary::Script::Thai},
    {0x1100, 0x11FF, FontLibrary::Script::Hangul},
    {0x1E00, 0x1EFF, FontLibrary::Script::Latin},
    {0x1F00, 0x1FFF, FontLibrary::Script::Greek},
    {0x2E80, 0x312F, FontLibrary::Script::Han},  // radicals, CJK punctuation, kana, bopomofo
    {0x3130, 0x318F, FontLibrary::Script::Hangul},
    {0x3190, 0x31FF, FontLibrary::Script::Han},
    {0x3400, 0x4DBF, FontLibrary::Script::Han},
    {0x4E00, 0x9FFF, FontLibrary::Script::Han},
    {0xA8E0, 0xA8FF, FontLibrary::Script::Devanagari},
    {0xAC00, 0xD7AF, FontLibrary::Script::Hangul},
    {0xF900, 0xFAFF, FontLibrary::Script::Han},
    {0xFB1D, 0xFB4F, FontLibrary::Script::Hebrew},
    {0xFB50, 0xFDFF, FontLibrary::Script::Arabic},
    {0xFE70, 0xFEFF, FontLibrary::Script::Arabic},
    {0xFF00, 0xFFEF, FontLibrary::Script::Han},  // full and half width forms
    {0x20000, 0x3FFFF, FontLibrary::Script::Han},
};

// The ISO 15924 tags HarfBuzz shapes each script by.
const char* ScriptTag(FontLibrary::Script script) {
    switch (script) {
        case FontLibrary::Script::Latin:
            return "Latn";
        case FontLibrary::Script::Greek:
            return "Grek";
        case FontLibrary::Script::Cyrillic:
            return "Cyrl";
        case FontLibrary::Script::Arabic:
            return "Arab";
        case FontLibrary::Script::Hebrew:
            return "Hebr";
        case FontLibrary::Script::Thai:
            return "Thai";
        case FontLibrary::Script::Devanagari:
            return "Deva";
        case FontLibrary::Script::Han:
            return "Hani";
        case FontLibrary::Script::Hangul:
            return "Hang";
        case FontLibrary::Script::Common:
            break;
    }
    // Common has no shaping rules of its own; this is the ISO tag for undetermined script.
    return "Zyyy";
}

// The script table files kana under Han, so this test is what tells Japanese text from Chinese.
bool IsKana(std::uint32_t code) {
    return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x31FF) ||
           (code >= 0xFF66 && code <= 0xFF9F);
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// Needs pos < text.size(), as the lead byte is read unchecked. The lead byte gives the number of
// continuation bytes, and each of those adds six bits: C3 A9 starts as 0x03 and becomes (0x03 <<
// 6) | 0x29 = 0xE9.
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
            // pos stays on the byte that broke the sequence, so the next call decodes that byte as
            // a new character instead of swallowing it.
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

// The thread starts in the body, once all members are initialised, because Find reads family_ and
// writes the chains.
FontLibrary::FontLibrary(std::string family) : family_(std::move(family)) {
    try {
        finder_ = std::thread(&FontLibrary::Find, this);
    } catch (const std::system_error&) {
        // A build without threads (the browser's) finds them now.
        Find();
    }
}

// After the first join the thread is no longer joinable, so later calls cost two checks.
// findProblem_ is read only after the join, as Find writes it. Find itself must never call this:
// it would join its own thread.
void FontLibrary::Wait() const {
    if (finder_.joinable()) {
        finder_.join();
    }
    if (!findProblem_.empty()) {
        Log::Write(findProblem_);
        findProblem_.clear();
    }
}

FontLibrary::~FontLibrary() {
    // A std::thread destroyed while joinable ends the program, and Forget must not clear chains
    // that Find is still filling.
    Wait();
    Forget();
}

// Needs Find to be finished. Entries whose file would not open hold nullptr and are skipped.
void FontLibrary::Forget() {
    for (auto& [key, open] : open_) {
        if (open.font != nullptr) {
            TTF_CloseFont(open.font);
        }
    }
    open_.clear();
    for (Chain& chain : chains_) {
        for (Face& face : chain.faces) {
            ReleaseFace(face);
        }
    }
    chains_.clear();
    byLanguage_.clear();
}

void FontLibrary::WantTypedText() {
    typingWanted_ = true;
    if (!typingFaces_) {
        AskForTypingFaces();
    }
}

// The flags are tested first, so TypingFacesArrived is asked only while typed faces are wanted and
// not yet taken.
bool FontLibrary::TakeTypingFaces() {
    if (!typingWanted_ || typingFaces_ || !TypingFacesArrived()) {
        return false;
    }
    Wait();
    Forget();
    // A character reported before may have a face now; if it still has none, it is logged again.
    missingReported_.clear();
    // Set before Find, since the browser's BuildChain reads it to choose the whole faces over the
    // cut ones.
    typingFaces_ = true;
    Find();
    // Find ran on this thread, so there is nothing to join; this only logs its problem.
    Wait();
    ++generation_;
    return true;
}

// Gives an index, not a reference, because adding a chain can move the others in memory. With only
// the four style chains built, the first bold Arabic text adds (1, "ar") as chain 4.
int FontLibrary::ChainFor(int style, const std::string& language) {
    const auto key = std::make_pair(style, language);
    if (const auto found = byLanguage_.find(key); found != byLanguage_.end()) {
        return found->second;
    }
    chains_.push_back(BuildChain(family_, language, style));
    const int chain = static_cast<int>(chains_.size()) - 1;
    byLanguage_.emplace(key, chain);
    return chain;
}

const std::string& FontLibrary::PrimaryFile(bool bold, bool italic) const {
    Wait();
    static const std::string none;
    const Chain& chain = chains_[StyleIndex(bold, italic)];
    return chain.faces.empty() ? none : chain.faces.front().file;
}

// Split gives font 0 even when the style has no faces; that index is then past the end and gives
// the empty string.
const std::string& FontLibrary::File(const Segment& segment) const {
    Wait();
    static const std::string none;
    const std::vector<Face>& faces = chains_[segment.chain].faces;
    return segment.font < static_cast<int>(faces.size()) ? faces[segment.font].file : none;
}

TTF_Font* FontLibrary::Open(const Face& face, int pixels) {
    // The synthetic style is part of the key because it is set on the font itself: one file used
    // plain and as a false bold needs two open fonts.
    const int style =
        (face.synthesiseBold ? TTF_STYLE_BOLD : 0) | (face.synthesiseItalic ? TTF_STYLE_ITALIC : 0);
    auto it = open_.find(std::tuple<std::string_view, int, int>{face.file, face.index, style});
    if (it == open_.end()) {
        OpenFont open{TTF_OpenFontIndex(face.file.c_str(), pixels, face.index), pixels};
        if (open.font == nullptr) {
            Log::Write("Fonts: cannot open " + face.file + ": " + TTF_GetError());
        } else {
            TTF_SetFontStyle(open.font, style);
        }
        // A failed open is stored too, so the file is neither tried nor logged again until Forget.
        it = open_.emplace(FontKey{face.file, face.index, style}, open).first;
    }
    OpenFont& open = it->second;
    if (open.font != nullptr && open.pixels != pixels) {
        if (TTF_SetFontSize(open.font, pixels) != 0) {
            Log::Write("Fonts: cannot size " + face.file + " to " + std::to_string(pixels) +
                       " px: " + TTF_GetError());
            // open.pixels keeps the old size, so the next call at this size tries again.
            return nullptr;
        }
        open.pixels = pixels;
    }
    return open.font;
}

TTF_Font* FontLibrary::Font(const Segment& segment, int pixels) {
    Wait();
    const std::vector<Face>& faces = chains_[segment.chain].faces;
    if (segment.font < 0 || segment.font >= static_cast<int>(faces.size())) {
        return nullptr;
    }
    TTF_Font* font = Open(faces[segment.font], pixels);
    if (font != nullptr) {
        // A face is shared by texts of several scripts and directions.
        TTF_SetFontDirection(font, segment.rightToLeft() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, ScriptTag(segment.script));
    }
    return font;
}

// Works through a segment of no text: chains 0 to 3 are the styles, and face 0 is the style's
// first choice.
TTF_Font* FontLibrary::PrimaryFont(bool bold, bool italic, int pixels) {
    return Font(Segment{StyleIndex(bold, italic), 0, 0, 0, Script::Latin}, pixels);
}

// Control characters and spaces are not reported, and insert's result lets each other character
// through once.
void FontLibrary::ReportMissing(std::uint32_t codePoint) {
    if (codePoint <= 0x20 || !missingReported_.insert(codePoint).second) {
        return;
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    Log::Write(std::string("Fonts: no font draws ") + name + ", shown as a box");
}

// The order of faces is the order of preference, so the search stops at the first hit. A miss is
// remembered as -1, which matters because HasChar may have to open a font file in the browser
// build.
int FontLibrary::FontFor(int chainIndex, std::uint32_t codePoint) {
    Chain& chain = chains_[chainIndex];
    if (auto it = chain.coverage.find(codePoint); it != chain.coverage.end()) {
        return it->second;
    }
    int found = -1;
    for (int i = 0; i < static_cast<int>(chain.faces.size()) && found < 0; ++i) {
        if (HasChar(chain.faces[i], codePoint)) {
            found = i;
        }
    }
    chain.coverage.emplace(codePoint, found);
    return found;
}

// Looks in the language's chain, then the style's own, as Split does. With no text to judge by, a
// Han character is tried for the device's language.
bool FontLibrary::Provides(bool bold, bool italic, std::uint32_t codePoint) {
    Wait();
    const int style = StyleIndex(bold, italic);
    const std::string language = LanguageFor(ScriptOf(codePoint), HanLanguage({}));
    return FontFor(ChainFor(style, language), codePoint) >= 0 || FontFor(style, codePoint) >= 0;
}

// Finds the first range starting beyond the code point and steps back one. For 0x00D7 that is the
// range from 0x00C0 to 0x00D6, which ends too early, so the answer is Common.
FontLibrary::Script FontLibrary::ScriptOf(std::uint32_t codePoint) {
    const auto* end = std::end(kScriptRanges);
    const auto* range =
        std::upper_bound(std::begin(kScriptRanges), end, codePoint,
                         [](std::uint32_t code, const ScriptRange& r) { return code < r.first; });
    if (range == std::begin(kScriptRanges)) {
        return Script::Common;
    }
    --range;
    return codePoint <= range->last ? range->script : Script::Common;
}

// Needs the whole text, not one stretch: the first kana or Hangul decides for all its Han
// characters. Without either, the device's locale decides.
std::string FontLibrary::HanLanguage(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::uint32_t code = NextCodePoint(text, pos);
        if (IsKana(code)) {
            return "ja";
        }
        if (ScriptOf(code) == Script::Hangul) {
            return "ko";
        }
    }
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) {
        return "zh-cn";
    }
    const Device::Locale& locale = engine->device().locale();
    if (locale.language == "ja" || locale.language == "ko") {
        return locale.language;
    }
    if (locale.language != "zh") {
        return "zh-cn";
    }
    // Tested before the script, or a Hong Kong locale marked Hant would come out as zh-tw.
    if (locale.region == "HK" || locale.region == "MO") {
        return "zh-hk";
    }
    return locale.script == "Hant" || locale.region == "TW" ? "zh-tw" : "zh-cn";
}

std::string FontLibrary::LanguageFor(Script script, const std::string& hanLanguage) {
    switch (script) {
        case Script::Arabic:
            return "ar";
        case Script::Hebrew:
            return "he";
        case Script::Thai:
            return "th";
        case Script::Devanagari:
            return "hi";
        case Script::Han:
            return hanLanguage;
        case Script::Hangul:
            return "ko";
        case Script::Common:
        case Script::Latin:
        case Script::Greek:
        case Script::Cyrillic:
            break;
    }
    return {};
}

// The segments cover the text in order without gaps. "Ab 漢" gives bytes 0 to 3 as Latin, the space
// included, and 3 to 6 as Han.
void FontLibrary::Split(std::string_view text, bool bold, bool italic, std::vector<Segment>& out) {
    Wait();
    out.clear();
    const int style = StyleIndex(bold, italic);
    std::string hanLanguage;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        const std::uint32_t code = NextCodePoint(text, pos);
        Script script = ScriptOf(code);
        int chain = style;
        int font = -1;
        if (script == Script::Common && !out.empty()) {
            // Digits, punctuation and spaces go with whatever is drawing around them.
            const Segment& last = out.back();
            // Spaces and control characters draw nothing worth a lookup, so they never break a
            // stretch.
            if (code <= 0x20 || FontFor(last.chain, code) >= 0) {
                script = last.script;
                chain = last.chain;
                font = code <= 0x20 ? last.font : FontFor(last.chain, code);
            }
        }
        // Worked out at the first Han character that needs it, then kept, as it scans the text.
        if (font < 0 && script == Script::Han && hanLanguage.empty()) {
            hanLanguage = HanLanguage(text);
        }
        if (font < 0) {
            const std::string language = LanguageFor(script, hanLanguage);
            chain = language.empty() ? style : ChainFor(style, language);
            font = FontFor(chain, code);
        }
        // The language's chain may lack the character where the style's own has it.
        if (font < 0 && chain != style) {
            chain = style;
            font = FontFor(chain, code);
        }
        if (font < 0) {
            // Here chain is always the style's own, so face 0 is the primary, whose missing glyph
            // is drawn.
            font = 0;
            ReportMissing(code);
        }
        Segment* last = out.empty() ? nullptr : &out.back();
        if (last != nullptr && last->chain == chain && last->font == font &&
            last->script == script && last->end == begin) {
            last->end = pos;
        } else {
            out.push_back({chain, font, begin, pos, script});
        }
    }
}

}  // namespace platform
