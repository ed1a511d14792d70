// Every privacy text drawn by the SDL host: each character by a face that has it, Arabic and
// Hebrew from the right, and the Chinese, Japanese and Korean faces of their own language.
// With GREYHIDE_PRIVACY_PNG_DIR set, each language's texts are also written there as a picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_host.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/text_rasterizer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"
#include "privacy/privacy_localizator.h"
#include "tests/privacy_texts_fixture.h"
#include "tests/test_engine.h"

namespace {

using namespace platform;
using Language = PrivacyLocalizator::Language;

// Checks the drawing of the privacy texts at three depths: which face the font library picks for
// each character, how the rasterizer lays out a single line, and where ink lands in a whole frame.
// The frame tests put labels on a canvas, let the host draw and read the pixels back from its
// renderer. Where the Chinese, Japanese or Korean face matters, the device language is set before
// the text is split or drawn, since the face follows it. The canvas takes this size as its
// reference resolution, so its units equal pixels.
constexpr int kWidth = 960;
constexpr int kHeight = 720;

// Every text of a language.
std::vector<std::string> TextsOf(Language language) {
    // The texts come in the order of kKeys, so an index here is also the row of the text in the
    // last test. The language is passed in, so the active one plays no part.
    std::vector<std::string> texts;
    for (const char* key : privacy_texts::kKeys) {
        texts.push_back(PrivacyLocalizator::GetTextValueForLanguage(key, language));
    }
    return texts;
}

using privacy_texts::AllLanguages;
using privacy_texts::LocaleOf;

class PrivacyRenderTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the offscreen drivers are selected before a host is
    // constructed.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    PrivacyRenderTest() {
        // The host works on the engine, so it is made after it and, being declared later,
        // destroyed before it.
        host_.emplace(engine_, platform::test::OffscreenHostOptions(kWidth, kHeight));
    }

    // The columns of `surface` with ink in them, left to right.
    static std::vector<bool> InkedColumns(SDL_Surface* surface) {
        std::vector<bool> columns(static_cast<std::size_t>(surface->w), false);
        for (int y = 0; y < surface->h; ++y) {
            // The pitch counts bytes, so it is divided by four to step in 32-bit pixels; rows may
            // be padded beyond the width.
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
            for (int x = 0; x < surface->w; ++x) {
                // The top byte is the alpha. Only pixels more than half opaque count, which leaves
                // out the faint edges of smoothed glyphs, and one such pixel in any row marks the
                // column.
                columns[static_cast<std::size_t>(x)] =
                    columns[static_cast<std::size_t>(x)] || (row[x] >> 24) > 128;
            }
        }
        return columns;
    }
    // Counts over the half-open range from `from` to `to`, cut to the columns that exist, so a
    // range reaching past either end is allowed.
    static int Inked(const std::vector<bool>& columns, int from, int to) {
        int inked = 0;
        for (int x = std::max(from, 0); x < to && x < static_cast<int>(columns.size()); ++x) {
            inked += columns[static_cast<std::size_t>(x)] ? 1 : 0;
        }
        return inked;
    }

    Engine engine_{QuietOptions()};
    std::optional<SdlHost> host_;
};

TEST_F(PrivacyRenderTest, EveryCharacterOfEveryTextIsDrawnByAFaceThatHasIt) {
    FontLibrary& fonts = host_->fonts();
    ASSERT_TRUE(fonts.ok());
    std::vector<FontLibrary::Segment> segments;
    for (const Language language : AllLanguages()) {
        SCOPED_TRACE(std::string(PrivacyLocalizator::LanguageName(language)));
        // Must come before Split, which picks the Chinese, Japanese or Korean face by the device
        // language.
        engine_.device().SetLanguage(LocaleOf(language));
        for (const std::string& text : TextsOf(language)) {
            // Parsing takes the markup out first, so the characters of the tags are not looked up,
            // and gives each run the bold and italic flags that select its face.
            for (const TextRun& run : ParseRichText(text, false, false)) {
                fonts.Split(run.text, run.bold, run.italic, segments);
                for (const FontLibrary::Segment& segment : segments) {
                    TTF_Font* font = fonts.Font(segment, 32);
                    // Stops the test here, as the glyph lookup below needs a font.
                    ASSERT_NE(font, nullptr) << fonts.File(segment);
                    // The bounds are byte offsets into the run's text. NextCodePoint moves `pos`
                    // past the character it reads, which is why the loop has no step of its own.
                    for (std::size_t pos = segment.begin; pos < segment.end;) {
                        const std::uint32_t code = NextCodePoint(run.text, pos);
                        EXPECT_NE(TTF_GlyphIsProvided32(font, code), 0)
                            << "U+" << std::hex << code << " in " << fonts.File(segment) << ": "
                            << text;
                    }
                }
            }
        }
    }
}

TEST_F(PrivacyRenderTest, ChineseJapaneseAndKoreanTakeTheFaceOfTheirLanguage) {
    // The glyph test can't tell these faces apart: the languages share many code points and differ
    // in how they are drawn, so the family name is compared instead.
    struct Case {
        Language language;
        const char* family;
    };
    const Case cases[] = {
        {Language::ChineeseSimplified, "Noto Sans CJK SC"},
        {Language::ChineseTraditional, "Noto Sans CJK TC"},
        {Language::Japan, "Noto Sans CJK JP"},
        {Language::Korean, "Noto Sans CJK KR"},
    };
    FontLibrary& fonts = host_->fonts();
    std::vector<FontLibrary::Segment> segments;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        engine_.device().SetLanguage(LocaleOf(c.language));
        fonts.Split(
            PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.PolicyButton", c.language),
            false, false, segments);
        // One segment means a single face covers the whole caption; the next line also relies on
        // there being a first one.
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(fonts.Font(segments[0], 32))), c.family);
    }
}

// The line's first word stands at its right end; drawn left to right it would stand at the left.
TEST_F(PrivacyRenderTest, AnArabicLineBeginsAtTheRight) {
    FontTextMetrics metrics(host_->fonts());
    TextRasterizer rasterizer(host_->fonts(), metrics);
    const std::string firstWord = "التحقق";
    const std::string line = firstWord + " من الاتصال";
    SDL_Surface* whole = rasterizer.RenderLine(line, false, false, 40);
    SDL_Surface* word = rasterizer.RenderLine(firstWord, false, false, 40);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(word, nullptr);
    const int wholeWidth = metrics.PixelWidth(line, false, false, 40);
    const int wordWidth = metrics.PixelWidth(firstWord, false, false, 40);
    const std::vector<bool> lineInk = InkedColumns(whole);
    const std::vector<bool> wordInk = InkedColumns(word);
    // The word's ink columns sit in the line's last `wordWidth` pixels, column for column.
    int matching = 0;
    for (int x = 0; x < wordWidth; ++x) {
        matching += lineInk[static_cast<std::size_t>(wholeWidth - wordWidth + x)] ==
                            wordInk[static_cast<std::size_t>(x)]
                        ? 1
                        : 0;
    }
    // A tenth of the columns may differ, since the glyphs can fall slightly differently within the
    // longer line.
    EXPECT_GT(matching, wordWidth * 9 / 10);
    // Two blank stretches would match perfectly, so the word must also have ink in more than half
    // its columns.
    EXPECT_GT(Inked(wordInk, 0, wordWidth), wordWidth / 2);
    // The surfaces returned by RenderLine belong to the caller.
    SDL_FreeSurface(whole);
    SDL_FreeSurface(word);
}

// Joined, a word's letters take their connected forms: the same letters kept apart by a
// zero-width non-joiner draw differently.
TEST_F(PrivacyRenderTest, ArabicLettersAreJoined) {
    FontTextMetrics metrics(host_->fonts());
    TextRasterizer rasterizer(host_->fonts(), metrics);
    SDL_Surface* joined = rasterizer.RenderLine("سياسة", false, false, 40);
    SDL_Surface* apart = rasterizer.RenderLine("س\u200Cي\u200Cا\u200Cس\u200Cة", false, false, 40);
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(apart, nullptr);
    // Whole-number form of "more than a tenth narrower": widths of 89 and 100 pass as 890 < 900,
    // while 90 and 100 fail. The non-joiner has no width itself, so the difference comes from the
    // letter forms.
    EXPECT_LT(metrics.PixelWidth("سياسة", false, false, 40) * 10,
              metrics.PixelWidth("س\u200Cي\u200Cا\u200Cس\u200Cة", false, false, 40) * 9);
    SDL_FreeSurface(joined);
    SDL_FreeSurface(apart);
}

TEST_F(PrivacyRenderTest, RightToLeftLabelsSitAtTheRightOfTheirBox) {
    Object& canvasObject = engine_.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    Object& object = canvasObject.CreateChild("PolicyEnterText");
    RectTransform& rect = RectTransform::Of(object);
    // Anchors at opposite corners with no size delta make the label fill the canvas, so the side
    // the text takes shows as a position in the window.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    Label& label = object.AddComponent<Label>();
    label.SetFontSize(40.0f);
    // The alignment stays left for all three languages. Only the text changes between rounds, so
    // the move to the right has to come from the text itself.
    label.SetAlignment(TextAnchor::MiddleLeft);
    for (const Language language : {Language::Arabic, Language::Ivrit, Language::English}) {
        SCOPED_TRACE(std::string(PrivacyLocalizator::LanguageName(language)));
        label.SetText(PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Apply", language));
        host_->Draw();
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(host_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        // Both start outside the frame, so the first lit pixel replaces them; a frame without ink
        // leaves `right` at -1 and stops at the assertion below.
        int left = kWidth;
        int right = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The mask drops the alpha and leaves the color, so whatever is not black counts
                // as ink.
                if ((pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0);
        if (language == Language::English) {
            EXPECT_LT(left, kWidth / 10);
        } else {
            // In a frame 960 wide, the ink must reach beyond 864 and lie wholly in the right half,
            // beyond 480. English must begin before 96.
            EXPECT_GT(right, kWidth * 9 / 10);
            EXPECT_GT(left, kWidth / 2);
        }
    }
}

// Each language's texts, wrapped in a column, with ink for every one of them.
TEST_F(PrivacyRenderTest, EveryLanguageDrawsAllItsTexts) {
    Object& canvasObject = engine_.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    std::vector<Label*> labels;
    // One row for each entry of kKeys; a tenth key would need a tenth row, since the loops below
    // index the labels and the pixel bands by text.
    constexpr int kRows = 9;
    for (int row = 0; row < kRows; ++row) {
        Object& object = canvasObject.CreateChild("Text" + std::to_string(row));
        RectTransform& rect = RectTransform::Of(object);
        // Anchors grow upward while pixel rows grow downward, so row 0 takes the top ninth in
        // both. Row 2 has its top at 1 - 2/9, about 0.78, and covers pixel rows 160 to 239.
        const float top = 1.0f - static_cast<float>(row) / kRows;
        rect.SetAnchors({0.03f, top - 1.0f / kRows}, {0.97f, top});
        rect.SetSizeDelta({0.0f, 0.0f});
        Label& label = object.AddComponent<Label>();
        label.SetFontSize(28.0f);
        label.SetAlignment(TextAnchor::MiddleLeft);
        labels.push_back(&label);
    }
    const char* folder = std::getenv("GREYHIDE_PRIVACY_PNG_DIR");
    for (const Language language : AllLanguages()) {
        const std::string name(PrivacyLocalizator::LanguageName(language));
        SCOPED_TRACE(name);
        engine_.device().SetLanguage(LocaleOf(language));
        const std::vector<std::string> texts = TextsOf(language);
        for (std::size_t row = 0; row < labels.size(); ++row) {
            // Rows beyond the texts are blanked, so nothing from the previous language remains in
            // them.
            labels[row]->SetText(row < texts.size() ? texts[row] : "");
        }
        host_->Draw();
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(host_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        // Every line breaks inside the column, those without spaces too.
        int outside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool lit = (pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF) != 0;
                // The column runs from 3 to 97 percent of the width, with two pixels of leeway for
                // smoothed edges: ink left of 26 or right of 933 is outside.
                outside += lit && (x < kWidth * 3 / 100 - 2 || x > kWidth * 97 / 100 + 2) ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0);
        const int rowHeight = kHeight / kRows;
        for (std::size_t row = 0; row < texts.size(); ++row) {
            int lit = 0;
            for (int y = static_cast<int>(row) * rowHeight;
                 y < (static_cast<int>(row) + 1) * rowHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    lit +=
                        (pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF) != 0 ? 1 : 0;
                }
            }
            // A few stray pixels are not enough: each text needs more than 100 lit pixels within
            // its own 80-pixel band.
            EXPECT_GT(lit, 100) << texts[row];
        }
        if (folder != nullptr) {
            // The surface borrows the pixel buffer instead of copying it, so it has to be saved
            // and freed while `pixels` is alive; freeing it leaves the buffer alone.
            SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(
                pixels.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
            IMG_SavePNG(shot, (std::string(folder) + "/" + name + ".png").c_str());
            SDL_FreeSurface(shot);
        }
    }
}

}  // namespace
