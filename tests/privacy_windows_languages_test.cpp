// The consent window, its decline warning, the policy view and its withdrawal warning in each
// of the 32 languages, as the SDL host draws them: no caption is blank, every control with
// words shows them, and the fonts have every letter; in Arabic and Hebrew they are mirrored.
// With GREYHIDE_CONSENT_PNG_DIR set, each language's consent window is also saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_host.h"
#include "platform/core/engine.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_host.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_layout.h"
#include "privacy/privacy_localizator.h"
#include "scenes/game_setup.h"
#include "tests/privacy_texts_fixture.h"
#include "tests/test_engine.h"

namespace {

using Language = PrivacyLocalizator::Language;
using privacy_texts::LocaleOf;

// The windows a player can open on the first screen, each over the last.
constexpr const char* kWindows[] = {"PrivacyWindow", "DeclineWarning", "PolicyLookWindow",
                                    "WithdrawWarning"};

class PrivacyWindowsLanguagesTest : public ::testing::TestWithParam<Language> {
protected:
    static void SetUpTestSuite() { platform::test::UseOffscreenDrivers(); }

    PrivacyWindowsLanguagesTest() {
        host.emplace(engine, platform::test::OffscreenHostOptions(1280, 720));
        engine.appSettings().Set("pomvex.baseUrl", "http://127.0.0.1:9");
        engine.device().SetLanguage(LocaleOf(GetParam()));
        // Five entries no device leads to: they are chosen here as a device would choose one.
        PrivacyLocalizator::activeLanguage = GetParam();
        PrivacyLocalizator::LanguageDefined = true;
        RegisterGame(engine);
        engine.LoadScreen("StartScreen");
        Frames(2);
        SaveConsentWindow();
        for (const char* name : kWindows) {
            engine.FindIncludingInactive(name)->SetActive(true);
            Frames(1);
        }
        host->Draw();
    }
    ~PrivacyWindowsLanguagesTest() override {
        PrivacyLocalizator::LanguageDefined = false;
        PrivacyLocalizator::activeLanguage = Language::English;
    }

    // With GREYHIDE_CONSENT_PNG_DIR set (`make screens`), the consent window as a first start
    // shows it is written there, one picture a language.
    void SaveConsentWindow() {
        const char* folder = std::getenv("GREYHIDE_CONSENT_PNG_DIR");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        host->Draw();
        std::string error;
        const std::filesystem::path file =
            std::filesystem::path(folder) /
            ("consent_" + std::string(PrivacyLocalizator::LanguageName(GetParam())) + ".png");
        EXPECT_TRUE(host->SaveScreenshot(file, error)) << error;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(1.0 / 30.0);
        }
    }

    platform::Engine engine{QuietOptions()};
    std::optional<platform::SdlHost> host;
};

TEST_P(PrivacyWindowsLanguagesTest, EveryCaptionIsWrittenInLettersTheFontsHave) {
    for (const char* name : kWindows) {
        SCOPED_TRACE(name);
        platform::Object& window = *engine.FindIncludingInactive(name);
        ASSERT_TRUE(window.activeInHierarchy());
        std::vector<platform::Label*> labels;
        window.GetComponentsInChildren(labels);
        ASSERT_FALSE(labels.empty());
        for (const platform::Label* label : labels) {
            SCOPED_TRACE(label->gameObject().name());
            EXPECT_FALSE(label->text().empty());
            for (const platform::TextRun& run :
                 platform::ParseRichText(label->text(), label->bold(), label->italic())) {
                for (std::size_t pos = 0; pos < run.text.size();) {
                    const std::uint32_t code = platform::NextCodePoint(run.text, pos);
                    if (code == '\n') {
                        continue;  // a line break, not drawn
                    }
                    EXPECT_TRUE(host->fonts().Provides(run.bold, run.italic, code))
                        << "U+" << std::hex << code << " in \"" << label->text() << "\"";
                }
            }
        }
        // Every control that carries words shows some.
        std::vector<platform::Selectable*> controls;
        window.GetComponentsInChildren(controls);
        for (const platform::Selectable* control : controls) {
            if (const platform::Label* caption = control->caption()) {
                EXPECT_FALSE(caption->text().empty()) << control->gameObject().name();
            }
        }
    }
}

// Arabic and Hebrew read from the right, so their windows are the others' mirror image.
class PrivacyWindowsMirrorTest : public PrivacyWindowsLanguagesTest {
protected:
    float X(const char* path) {
        return platform::RectTransform::Of(*engine.FindIncludingInactive(path))
            .WorldRect()
            .center()
            .x;
    }
    platform::TextAnchor Alignment(const char* name) {
        return engine.FindIncludingInactive(name)->GetComponent<platform::Label>()->alignment();
    }
};

TEST_P(PrivacyWindowsMirrorTest, RightToLeftWindowsAreMirrored) {
    const bool mirrored = PrivacyLocalizator::IsRightToLeft(GetParam());
    const float middle = X("PrivacyWindow");
    // The tick boxes at the reading side's edge, their lines after them.
    EXPECT_EQ(X("PolicyToggle") > middle, mirrored);
    EXPECT_EQ(X("PersonolizedAdsCheck") > X("PersonalAdsText"), mirrored);
    EXPECT_EQ(X("AdsBadge") > X("PersonalAdsText"), mirrored);
    // Accept last in reading order.
    EXPECT_EQ(X("ApplyButton") < X("Decline"), mirrored);
    EXPECT_EQ(X("DeclineConfirm") > X("DeclineBack"), mirrored);
    EXPECT_EQ(X("ClosePolicy") < X("PolicyLookWindow"), mirrored);
    const platform::TextAnchor start =
        mirrored ? platform::TextAnchor::MiddleRight : platform::TextAnchor::MiddleLeft;
    EXPECT_EQ(Alignment("PersonalAdsText"), start);
    EXPECT_EQ(Alignment("PolicyEnterText"), start);
    EXPECT_EQ(Alignment("PolicyText"),
              mirrored ? platform::TextAnchor::UpperRight : platform::TextAnchor::UpperLeft);
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
    return std::string(PrivacyLocalizator::LanguageName(info.param));
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, PrivacyWindowsLanguagesTest,
                         ::testing::ValuesIn(privacy_texts::AllLanguages()), LanguageName);
INSTANTIATE_TEST_SUITE_P(ReadingSides, PrivacyWindowsMirrorTest,
                         ::testing::Values(Language::English, Language::Arabic, Language::Ivrit,
                                           Language::Japan),
                         LanguageName);

}  // namespace
