// The start screen as the window draws it, at a wide and a 4:3 size and in both languages: the
// named controls and the offer window's parts lie inside the window without overlapping, every
// label fits its box on one line, and the fonts have every character the labels show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontend/start_screen_manager.h"
#include "offscreen_host.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "scenes/game_setup.h"
#include "tests/test_engine.h"

namespace {

using platform::Rect;

// Rounding of the layout, in canvas units.
constexpr float kSlack = 0.5f;

// One parameter set: the size given to the offscreen host and the language set on the device
// before the screen is loaded.
struct LayoutCase {
    int width;
    int height;
    const char* language;
};

// gtest takes only letters, digits and underscores in a parameter name, and the names must differ
// within one instantiation. So size and language both go in: 2560, 1080 and "en" give
// 2560x1080_en.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
           info.param.language;
}

// True when the rects share more than kSlack on both axes, so parts that merely touch pass. If a
// ends at x = 100, a b starting at 99.6 is still apart (100.1 < 100 fails), while one starting at
// 99 overlaps on that axis.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x + kSlack >= outer.x && inner.y + kSlack >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

class StartScreenLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    // gtest runs this once before the first fixture is constructed, so the drivers are chosen
    // before any SdlHost exists.
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    StartScreenLayoutTest() {
        host.emplace(engine,
                     platform::test::OffscreenHostOptions(GetParam().width, GetParam().height));
        // A loopback address, so nothing asked of this base URL leaves the machine. It and the
        // language are set before LoadScreen, so that the screen is entered with both in place.
        engine.appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
        engine.device().SetLanguage(GetParam().language);
        RegisterGame(engine);
        engine.LoadScreen("StartScreen");
        Frames(2);
    }

    // Updates and then draws, so a drawing shows the state of the frame just run. RunFrames in
    // test_engine.h does not draw.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(1.0 / 30.0);
            host->Draw();
        }
    }
    // A missing name is recorded as a failure and an empty rect stands in for it, so the caller
    // still goes through the remaining controls.
    Rect RectOf(const char* name) {
        platform::Object* object = engine.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? platform::RectTransform::Of(*object).WorldRect() : Rect{};
    }
    // The controls lie inside `area` and apart from one another.
    void ExpectApartInside(const std::vector<const char*>& names, const Rect& area) {
        // Starting j at i + 1 compares a pair once: nine names make 36 comparisons, six make 15.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Rect rect = RectOf(names[i]);
            EXPECT_TRUE(Inside(rect, area)) << names[i] << " is cut off";
            for (std::size_t j = i + 1; j < names.size(); ++j) {
                EXPECT_FALSE(Overlap(rect, RectOf(names[j]))) << names[i] << " / " << names[j];
            }
        }
    }
    // Every shown label under `name` fits its box on one line in fonts that have its letters.
    void ExpectLabelsFit(const char* name) {
        std::vector<platform::Label*> labels;
        engine.Find(name)->GetComponentsInChildren(labels);
        for (platform::Label* label : labels) {
            const std::string& text = label->text();
            if (text.empty()) {
                continue;
            }
            SCOPED_TRACE(label->gameObject().name() + " \"" + text + "\"");
            const Rect box = platform::RectTransform::Of(label->gameObject()).WorldRect();
            // A preferred width within the box means that the text needs no wrapping, which is
            // what holds it to one line.
            EXPECT_LE(label->preferredWidth(), box.width);
            EXPECT_LE(label->preferredHeight(box.width), box.height);
            // The loop has no step of its own, because NextCodePoint moves pos past the character
            // it returns. A letter of several bytes is thus looked up once, as one code.
            for (std::size_t pos = 0; pos < text.size();) {
                const std::uint32_t code = platform::NextCodePoint(text, pos);
                EXPECT_TRUE(host->fonts().Provides(label->bold(), label->italic(), code)) << code;
            }
        }
    }

    // Declared before the host, so that it is destroyed after the host that was given a reference
    // to it.
    platform::Engine engine{QuietOptions()};
    std::optional<platform::SdlHost> host;
};

TEST_P(StartScreenLayoutTest, TheMenuFitsTheWindowAndItsLabelsTheirButtons) {
    const std::vector<const char*> controls = {"Title",       "Play",          "ChooseCharacters",
                                               "Rate",        "MoreGames",     "SwitchSound",
                                               "SoundSlider", "OpenADSWindow", "OpenLinkWindow"};
    const Rect window = engine.FindObjectOfType<platform::Canvas>()->rect();
    ExpectApartInside(controls, window);
    for (const char* name : controls) {
        ExpectLabelsFit(name);
    }
}

TEST_P(StartScreenLayoutTest, TheOfferWindowKeepsItsPartsApartAtEveryStepText) {
    auto* manager = engine.FindObjectOfType<StartScreenManager>();
    manager->OnClick_OpenADSWindow();
    // The loop refuses the offer three times, which stays below this limit of 4. The refusals
    // after steps 0 and 1 lead to the next text, and nothing is checked after the last one.
    manager->stepMax = 4;
    const Rect panel = RectOf("Panel");
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        Frames(1);
        ExpectApartInside(
            {"ADSText", "SoulCount", "GetFor", "YesShowADS", "NoShowADS", "CloseADSWindow"}, panel);
        ExpectLabelsFit("ADSWindow");
        manager->OnClick_NoShowADS();
    }
}

// Both tests run once per value, eight runs in all. The sizes have ratios of about 2.37 and 1.33.
INSTANTIATE_TEST_SUITE_P(Windows, StartScreenLayoutTest,
                         ::testing::Values(LayoutCase{2560, 1080, "en"},
                                           LayoutCase{2560, 1080, "ru"},
                                           LayoutCase{1024, 768, "en"},
                                           LayoutCase{1024, 768, "ru"}),
                         CaseName);

}  // namespace
