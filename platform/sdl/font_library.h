#pragma once
// The fonts text is drawn with: DejaVu Sans and its bold and oblique faces found through
// fontconfig, each with a chain of fallback fonts for the characters it lacks, and for the
// scripts that want a face of their own (Arabic, Hebrew, Thai, Devanagari, Chinese, Japanese,
// Korean) the chain fontconfig prefers for their language.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
typedef struct _FcCharSet FcCharSet;

namespace platform {

class FontLibrary {
public:
    // The writing systems that choose a face or shape differently; Common covers digits,
    // punctuation, spaces and marks, which go with the text around them.
    enum class Script {
        Common,
        Latin,
        Greek,
        Cyrillic,
        Arabic,
        Hebrew,
        Thai,
        Devanagari,
        Han,
        Hangul
    };

    // A stretch of text that one face draws in one script, as a byte range of the text.
    struct Segment {
        int chain = 0;
        int font = 0;  // index in the chain
        std::size_t begin = 0;
        std::size_t end = 0;
        Script script = Script::Common;
        bool rightToLeft() const { return script == Script::Arabic || script == Script::Hebrew; }
    };

    // Starts finding the fonts, on a thread of its own where the build has threads, so that the
    // window opens and the art loads meanwhile; every call below waits until they are found.
    explicit FontLibrary(std::string family = "DejaVu Sans");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when not even one font was found; nothing can be drawn then.
    bool ok() const {
        Wait();
        return !chains_[0].faces.empty();
    }

    // Replaces `out` with UTF-8 `text` split into stretches of one script drawn by the first face
    // of its chain that has each character (the primary for characters no font has, so they show
    // as its missing glyph). Chinese characters take the Japanese face in text with kana, the
    // Korean one in text with Hangul, and otherwise the face of the device's Chinese.
    void Split(std::string_view text, bool bold, bool italic, std::vector<Segment>& out);
    // The face of `segment` at `pixels` em size, set to shape its script in its direction, or
    // nullptr. Each face is one font shared by every size: it keeps this size only until the
    // next call for the same face at another.
    TTF_Font* Font(const Segment& segment, int pixels);
    // The style's primary face, whose ascent and line skip the lines are laid out by (shared as
    // Font's are).
    TTF_Font* PrimaryFont(bool bold, bool italic, int pixels);
    // Whether some font has `codePoint` for the style.
    bool Provides(bool bold, bool italic, std::uint32_t codePoint);

    // Where the primary font of a style comes from, and where a segment's face, for diagnostics
    // and tests.
    const std::string& PrimaryFile(bool bold, bool italic) const;
    const std::string& File(const Segment& segment) const;

    static Script ScriptOf(std::uint32_t codePoint);

    // A player can type from now on (a text field has the focus). Where the faces for whatever
    // is typed come later than the rest (the page fetches them), they are asked for again until
    // they are taken; the desktop has them all from the start.
    void WantTypedText();
    // Once the faces asked for are there, finds the chains again with them and gives true:
    // `generation()` counts one more, so that text laid out or drawn before is made again.
    bool TakeTypingFaces();
    int generation() const { return generation_; }

private:
    struct Face {
        std::string file;
        int index = 0;                  // in a font collection
        bool synthesiseBold = false;    // the match had no bold face
        bool synthesiseItalic = false;  // nor an oblique one
        FcCharSet* charset = nullptr;   // owned
    };
    struct Chain {
        std::vector<Face> faces;
        std::unordered_map<std::uint32_t, int> coverage;  // code point → face index, -1 none
    };
    // (file, index in the collection, synthetic style): one open font each, set to the size
    // asked for at each use, since opening a large face (CJK) costs far more than resizing it.
    using FontKey = std::tuple<std::string, int, int>;  // file, face index, style
    // Orders stored keys and looked-up views alike, so that a label laid out again in a frame
    // copies no file name (clang 14 cannot compare tuples whose element types differ).
    struct FontKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return AsView(a) < AsView(b);
        }
        template <class K>
        static std::tuple<std::string_view, int, int> AsView(const K& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        }
    };
    struct OpenFont {
        TTF_Font* font = nullptr;  // nullptr when the file could not be opened
        int pixels = 0;            // the size it is set to
    };

    static int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }
    // The chain of a style for a fontconfig language ("" for the family's own chain).
    int ChainFor(int style, const std::string& language);
    Chain BuildChain(const std::string& family, const std::string& language, int style) const;
    int FontFor(int chain, std::uint32_t codePoint);
    // Logs, once for each character, one that no font draws.
    void ReportMissing(std::uint32_t codePoint);
    TTF_Font* Open(const Face& face, int pixels);
    // Finds the family's chains, off the main thread: what went wrong is kept for Wait to log.
    void Find();
    // Waits for Find, once, and logs its problem.
    void Wait() const;
    // Where the fonts come from (fontconfig on the desktop, a list file in the browser): Find,
    // BuildChain and these two live in the file of each.
    bool HasChar(const Face& face, std::uint32_t codePoint);
    static void ReleaseFace(Face& face);
    // Where faces for typed text come late (the page's): asks for them, and whether they are
    // there.
    static void AskForTypingFaces();
    bool TypingFacesArrived() const;
    // Closes every face and forgets the chains.
    void Forget();
    // The fontconfig language Chinese characters of `text` are drawn for.
    static std::string HanLanguage(std::string_view text);
    // The fontconfig language a character of `script` is drawn for; "" for the default chain.
    static std::string LanguageFor(Script script, const std::string& hanLanguage);

    std::string family_;
    std::vector<Chain> chains_;
    std::unordered_set<std::uint32_t> missingReported_;  // the first four: the family's, by style
    std::map<std::pair<int, std::string>, int> byLanguage_;  // (style, language) → chain
    std::map<FontKey, OpenFont, FontKeyLess> open_;
    bool typingWanted_ = false;
    bool typingFaces_ = false;  // the chains are built with the faces for typed text
    int generation_ = 0;
    mutable std::thread finder_;
    mutable std::string findProblem_;
};

// Decodes one UTF-8 character at `pos`, moving past it; U+FFFD for a malformed byte.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace platform
