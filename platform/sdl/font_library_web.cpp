// Where the browser build finds its fonts, having no fontconfig: a list file packed with the
// page names each face, the language it serves ("*" for every text) and its style. A chain is
// the faces of its language, then the faces for every text, then those of the styles beneath its
// own (regular under bold); a face stands in for a style it lacks with SDL_ttf's synthetic bold
// and slant.

#include <SDL_ttf.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/font_library.h"

namespace platform {

namespace {

constexpr const char* kDefaultList = "/fonts/fonts.txt";
constexpr int kProbePixels = 16;  // any size answers which characters a face has

// One line of the list: LANGUAGE STYLE FILE [INDEX], STYLE one of regular, bold, italic,
// bold-italic or * (a face for every style); # starts a comment.
struct ListedFace {
    std::string language;
    int style = -1;  // -1: every style
    std::string file;
    int index = 0;
};

int StyleNamed(const std::string& name) {
    if (name == "regular") {
        return 0;
    }
    if (name == "bold") {
        return 1;
    }
    if (name == "italic") {
        return 2;
    }
    if (name == "bold-italic") {
        return 3;
    }
    return -1;
}

std::string ListPath() {
    const char* fromEnvironment = std::getenv("GREYHIDE_FONT_LIST");
    return fromEnvironment != nullptr ? fromEnvironment : kDefaultList;
}

// Relative files are found beside the list.
std::vector<ListedFace> ReadList(const std::string& path) {
    std::vector<ListedFace> faces;
    std::ifstream in(path);
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        ListedFace face;
        std::string style;
        if (!(words >> face.language >> style >> face.file)) {
            continue;
        }
        words >> face.index;
        face.style = StyleNamed(style);
        if (face.file.front() != '/') {
            face.file = folder + face.file;
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

const std::vector<ListedFace>& Listed() {
    static const std::vector<ListedFace> faces = ReadList(ListPath());
    return faces;
}

}  // namespace

void FontLibrary::Find() {
    for (int style = 0; style < 4; ++style) {
        chains_.push_back(BuildChain(family_, "", style));
        byLanguage_.emplace(std::make_pair(style, std::string()), style);
    }
    if (chains_[0].faces.empty()) {
        findProblem_ = "Fonts: no font listed in " + ListPath();
    }
}

FontLibrary::Chain FontLibrary::BuildChain(const std::string&, const std::string& language,
                                           int style) const {
    const bool bold = (style & 1) != 0;
    const bool italic = (style & 2) != 0;
    Chain chain;
    // The faces of `wantedLanguage` listed for `listedStyle` (-1: the faces for every style).
    const auto add = [&](const std::string& wantedLanguage, int listedStyle) {
        for (const ListedFace& listed : Listed()) {
            if (listed.language != wantedLanguage || listed.style != listedStyle) {
                continue;
            }
            Face face;
            face.file = listed.file;
            face.index = listed.index;
            const int own = listed.style < 0 ? 0 : listed.style;
            face.synthesiseBold = bold && (own & 1) == 0;
            face.synthesiseItalic = italic && (own & 2) == 0;
            chain.faces.push_back(std::move(face));
        }
    };
    if (!language.empty()) {
        add(language, style);
        add(language, -1);
    }
    add("*", style);
    add("*", -1);
    // Then the lighter and upright styles the wanted one builds on, nearest first, synthesised:
    // a face cut down to the game's own texts leaves what else a text has (a player's words) to
    // a whole face beneath it.
    for (int beneath = style - 1; beneath >= 0; --beneath) {
        if ((beneath & ~style) == 0) {
            add("*", beneath);
        }
    }
    return chain;
}

bool FontLibrary::HasChar(const Face& face, std::uint32_t codePoint) {
    TTF_Font* font = Open(face, kProbePixels);
    return font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

void FontLibrary::ReleaseFace(Face&) {}

}  // namespace platform
