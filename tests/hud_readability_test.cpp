// The play screen's HUD over every grey of the field, as the window draws it: each text and
// icon keeps enough of its pixels in contrast with what lies behind them, and the tutorial's
// hints stay clear of the controls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_host.h"
#include "platform/core/engine.h"
#include "platform/sdl/sdl_host.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "play/game_controller.h"
#include "scenes/game_setup.h"
#include "state/save_key.h"
#include "tests/test_engine.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
// A glyph edge or stroke reads against its ground from 3:1 on, the usual floor for large text.
constexpr double kReadableContrast = 3.0;
// The share of a text's drawn pixels that must reach it; anti-aliased edges make up the rest.
constexpr double kReadableShare = 0.25;

double Luminance(Uint32 pixel) {
    const auto channel = [](Uint32 value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel >> 16) + 0.7152 * channel(pixel >> 8) + 0.0722 * channel(pixel);
}

double Contrast(Uint32 a, Uint32 b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class HudReadabilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    HudReadabilityTest() {
        host.emplace(engine, platform::test::OffscreenHostOptions(kWidth, kHeight));
        engine.appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
        engine.settings().SetInt(SaveKey::TutorialIsDone(), 1);
        RegisterGame(engine);
        engine.LoadScreen("Game");
        for (int i = 0; i < 2; ++i) {
            engine.Frame(1.0 / 30.0);
        }
        controller = engine.FindObjectOfType<GameController>();
        host->Draw();  // the pictures' first drawing fills the caches
    }

    std::vector<Uint32> Draw() {
        host->Draw();
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(host->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kWidth * 4);
        return pixels;
    }

    // The pixels `graphic` changes, and the share of them in readable contrast with the
    // picture drawn without it.
    struct Reading {
        int drawn = 0;
        double readableShare = 0.0;
    };
    Reading Read(platform::Graphic& graphic) {
        const std::vector<Uint32> with = Draw();
        graphic.SetEnabled(false);
        const std::vector<Uint32> without = Draw();
        graphic.SetEnabled(true);
        Reading reading;
        int readable = 0;
        for (std::size_t i = 0; i < with.size(); ++i) {
            if ((with[i] & 0xFFFFFF) == (without[i] & 0xFFFFFF)) {
                continue;
            }
            ++reading.drawn;
            readable += Contrast(with[i], without[i]) >= kReadableContrast ? 1 : 0;
        }
        reading.readableShare =
            reading.drawn > 0 ? static_cast<double>(readable) / reading.drawn : 0.0;
        return reading;
    }

    platform::Graphic& GraphicOf(const char* name) {
        platform::Object* object = engine.FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<platform::Graphic>();
    }

    platform::Engine engine{QuietOptions()};
    std::optional<platform::SdlHost> host;
    GameController* controller = nullptr;
};

TEST_F(HudReadabilityTest, TextsAndIconsReadOverEveryGrey) {
    ASSERT_NE(controller, nullptr);
    controller->SoulRuneCount->SetText("128");
    controller->AvoidEnemyCountDebug->SetText("17");
    // The grey bar's handle too: it moves over the track's every grey with the value.
    const char* const parts[] = {
        "SoulRuneCount", "AvoidEnemyCountDebug", "RuneIcon", "Star0", "Star2", "Handle"};
    for (int step = 0; step <= 20; ++step) {
        const float grey = static_cast<float>(step) / 20.0f;
        controller->GradientScrollbar->SetValue(grey);
        host->Draw();  // the layout follows the new value in this drawing
        for (const char* part : parts) {
            const Reading reading = Read(GraphicOf(part));
            ASSERT_GT(reading.drawn, 0) << part << " at grey " << grey;
            EXPECT_GE(reading.readableShare, kReadableShare) << part << " at grey " << grey;
        }
    }
}

TEST_F(HudReadabilityTest, TheTutorialsHintsStayClearOfTheControls) {
    ASSERT_NE(controller, nullptr);
    const auto rectOf = [this](const char* name) {
        platform::Object* object = engine.FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? platform::RectTransform::Of(*object).WorldRect()
                                 : platform::Rect{};
    };
    const auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    std::vector<const char*> controls = {"GradientScrollbar"};
    for (const platform::Button* button : engine.FindObjectsOfType<platform::Button>()) {
        if (button->gameObject().activeInHierarchy()) {
            controls.push_back(button->gameObject().name().c_str());
        }
    }
    ASSERT_GT(controls.size(), 1u) << "the pause button is on screen";
    for (const char* hint : {"TextInfo", "TextLine", "TutorArrow"}) {
        for (const char* control : controls) {
            EXPECT_FALSE(overlap(rectOf(hint), rectOf(control))) << hint << " / " << control;
        }
    }
}

}  // namespace
