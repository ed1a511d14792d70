#pragma once
// The fonts text is drawn with: DejaVu Sans and its bold and oblique faces found through
// fontconfig, each with a chain of fallback fonts for the characters it lacks.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontLibrary {
public:
    // A stretch of text that one font of the chain draws, as a byte range of the text.
    struct Segment {
        int font = 0;  // index in the chain
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    explicit FontLibrary(std::string family = "DejaVu Sans");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when not even one font was found; nothing can be drawn then.
    bool ok() const { return !chains_[0].files.empty(); }

    // Replaces `out` with UTF-8 `text` split into stretches by the first font of the style's chain
    // that has each character (the primary for characters no font has, so they show as its missing
    // glyph).
    void Split(std::string_view text, bool bold, bool italic, std::vector<Segment>& out);
    // The font `index` of the style's chain at `pixels` em size, or nullptr.
    TTF_Font* Font(bool bold, bool italic, int index, int pixels);
    // Whether some font of the chain has `codePoint`.
    bool Provides(bool bold, bool italic, std::uint32_t codePoint);

    // Where the primary font of a style comes from, for diagnostics and tests.
    const std::string& PrimaryFile(bool bold, bool italic) const;

private:
    struct Chain {
        std::vector<std::string> files;
        bool synthesiseBold = false;                      // the match had no bold face
        bool synthesiseItalic = false;                    // nor an oblique one
        std::unordered_map<std::uint32_t, int> coverage;  // code point → font index, -1 none
    };

    static int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }
    int FontFor(int style, std::uint32_t codePoint);
    TTF_Font* Open(int style, int index, int pixels);
    void FindChain(const std::string& family, int style);

    std::array<Chain, 4> chains_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;  // (file, pixels)
};

// Decodes one UTF-8 character at `pos`, moving past it; U+FFFD for a malformed byte.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace platform
