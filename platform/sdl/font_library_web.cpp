// Where the browser build finds its fonts, having no fontconfig: a list file packed with the
// page names each face, the language it serves ("*" for every text) and its style. A chain is
// the faces of its language, then the faces for every text, then those of the styles beneath its
// own (regular under bold); a face stands in for a style it lacks with SDL_ttf's synthetic bold
// and slant. A face for what a player types may be packed cut down to the game's own texts, with
// the whole face beside it arriving later (the page fetches it once a player can type).

#include <SDL_ttf.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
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

// One line of the list: LANGUAGE STYLE FILE [INDEX [WHOLE]], STYLE one of regular, bold, italic,
// bold-italic or * (a face for every style), WHOLE the face FILE was cut from, for typed text;
// # starts a comment.
struct ListedFace {
    std::string language;
    int style = -1;  // -1: every style
    std::string file;
    int index = 0;
    std::string whole;  // none: FILE draws typed text too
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
        words >> face.index >> face.whole;
        face.style = StyleNamed(style);
        if (face.file.front() != '/') {
            face.file = folder + face.file;
        }
        if (!face.whole.empty() && face.whole.front() != '/') {
            face.whole = folder + face.whole;
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

const std::vector<ListedFace>& Listed() {
    static const std::vector<ListedFace> faces = ReadList(ListPath());
    return faces;
}

bool IsFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The JavaScript is kept as written: the formatter would split its operators.
// clang-format off
// The page fetches the whole faces once (platform/web/page_loader.js); elsewhere they are
// packed beside the list already.
EM_JS(void, greyhide_page_want_typing_faces, (), {
    if (Module["wantTypingFaces"] !== undefined) Module["wantTypingFaces"]();
});
// clang-format on

}  // namespace

void FontLibrary::AskForTypingFaces() {
    greyhide_page_want_typing_faces();
}

bool FontLibrary::TypingFacesArrived() const {
    const std::vector<ListedFace>& faces = Listed();
    const auto cut = [](const ListedFace& face) { return !face.whole.empty(); };
    return std::any_of(faces.begin(), faces.end(), cut) &&
           std::all_of(faces.begin(), faces.end(),
                       [&](const ListedFace& face) { return !cut(face) || IsFile(face.whole); });
}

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
            face.file = typingFaces_ && !listed.whole.empty() ? listed.whole : listed.file;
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
