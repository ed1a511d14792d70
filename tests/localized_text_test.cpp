// Labels and pictures set from the text table by device language.
#include <gtest/gtest.h>

#include <string>

#include "common/localizator.h"
#include "common/localized_text.h"
#include "frontend/localized_image.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "tests/test_engine.h"

namespace {

using platform::Engine;

// Runs the text and picture components through real engine frames and checks what they leave on
// the label or image. A test sets the device language, builds an object under a shared canvas,
// then calls Frame, which runs the start step where the lookup happens. Fields assigned after
// AddComponent but before that frame therefore still count. GoogleTest builds a new fixture, and
// so a new engine, for each test; loops over cases share one engine and destroy their object at
// the end of each pass.
class LocalizedTextTest : public ::testing::Test {
protected:
    // A label with an authored text and a LocalizedText; both start with the next frame.
    platform::Label& MakeLabel(const std::string& key, bool upper) {
        platform::Object& object = Canvas().CreateChild("Title");
        platform::RectTransform::Of(object);
        auto& label = object.AddComponent<platform::Label>("authored");
        auto& localized = object.AddComponent<LocalizedText>();
        localized.key = key;
        localized.ToUpper = upper;
        return label;
    }

    platform::Object& Canvas() {
        // Created on first use and then shared, so the cases of one test hang their objects under
        // the same canvas.
        if (canvas == nullptr) {
            canvas = &engine.CreateObject("Canvas");
            canvas->AddComponent<platform::Canvas>();
        }
        return *canvas;
    }

    Engine engine{QuietOptions()};
    platform::Object* canvas = nullptr;
};

TEST_F(LocalizedTextTest, StartSetsTheTextOfTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* key;
        bool upper;
        const char* expected;
    };
    // The uk row shows that a language other than Russian gets English. With an empty key the
    // component leaves the label alone: even with upper set, "authored" is not capitalised. The
    // {0} placeholder passes through both ways.
    const Case cases[] = {
        {"en", "rate1", false, "Did you like it?"},
        {"en", "rate1", true, "DID YOU LIKE IT?"},
        {"ru", "rate1", true, "ПОНРАВИЛОСЬ?"},
        {"ru", "play", false, "Играть"},
        {"uk", "play", false, "Play"},
        {"de", "DOUBLE", true, "DOUBLE"},
        {"en", "36stars", false, "Gather {0} stars"},
        {"ru", "36stars", true, "СОБЕРИ {0} ЗВЕЗД"},
        {"en", "", true, "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        engine.device().SetLanguage(c.language);
        platform::Label& label = MakeLabel(c.key, c.upper);
        EXPECT_EQ(label.text(), "authored") << "nothing happens before the start step";
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(label.text(), c.expected);
        // The reference in label is dead after this, so it must stay the last use in the pass.
        engine.DestroyImmediate(label.gameObject());
    }
}

TEST_F(LocalizedTextTest, AMissingKeyEmptiesTheLabelAndLogsOnce) {
    platform::Label& label = MakeLabel("vellor_10", true);
    // Counted after the label is made, so the difference below covers just the frame in which the
    // lookup fails.
    const std::size_t before = engine.log().lines().size();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(engine.log().lines().size(), before + 1);
}

TEST_F(LocalizedTextTest, TheTextIsSetOnceAndALaterLanguageChangeKeepsIt) {
    engine.device().SetLanguage("ru");
    platform::Label& label = MakeLabel("resume", false);
    engine.Frame(1.0 / 60.0);
    engine.device().SetLanguage("en");
    // A second frame gives the component a chance to react to the new language; the Russian text
    // must survive it.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(label.text(), "Продолжить");
}

TEST(LocalizedTextUpperCase, CapitalisesLatinAndCyrillicAndKeepsTheRest) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Some rows guard against plain offset arithmetic. Most Cyrillic capitals lie 0x20 below their
    // small letters, but ё (U+0451) maps to Ё (U+0401), 0x50 below. ÷ (U+00F7) sits among the
    // accented Latin letters, and taking 0x20 off would turn it into ×. A lone 0xC3 starts a
    // two-byte sequence that never completes; it is kept and the letters after it are still
    // capitalised.
    const Case cases[] = {
        {"", ""},
        {"Next level 3!", "NEXT LEVEL 3!"},
        {"ёжик и щука", "ЁЖИК И ЩУКА"},
        {"Уже ЗАГЛАВНЫЕ", "УЖЕ ЗАГЛАВНЫЕ"},
        {"café ÷ straße", "CAFÉ ÷ STRAßE"},  // ß has no one-letter capital
        {"Congratulation \n you", "CONGRATULATION \n YOU"},
        {"★ stars", "★ STARS"},
        {"bad \xC3 byte", "BAD \xC3 BYTE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizedText::UpperCase(c.text), c.expected) << c.text;
    }
}

class LocalizedImageTest : public LocalizedTextTest {
protected:
    platform::Image& MakeImage() {
        platform::Object& object = Canvas().CreateChild("Logo");
        // Unlike either sprite's size, so the size check passes only if the component resizes the
        // rectangle.
        platform::RectTransform::Of(object).SetSizeDelta({10, 10});
        auto& image = object.AddComponent<platform::Image>();
        auto& localized = object.AddComponent<LocalizedImage>();
        localized.TargetImage = &image;
        localized.ruSprite = kRussian;
        localized.engSprite = kEnglish;
        return image;
    }

    static inline const platform::Sprite kRussian{"ui/logo_ru.svg", {420, 180}};
    static inline const platform::Sprite kEnglish{"ui/logo_en.svg", {380, 160}};
};

TEST_F(LocalizedImageTest, ShowsThePictureOfTheDeviceLanguageAtItsNaturalSize) {
    struct Case {
        const char* language;
        Language lastLookup;
        const platform::Sprite* expected;
    };
    // Each row sets the last lookup to the language opposite to the expected picture, so a
    // component that followed activeLanguage would show the wrong sprite.
    const Case cases[] = {{"ru", Language::ENG, &kRussian},
                          {"en", Language::RUS, &kEnglish},
                          {"be", Language::RUS, &kEnglish}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine.device().SetLanguage(c.language);
        Localizator::activeLanguage = c.lastLookup;  // not consulted
        platform::Image& image = MakeImage();
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(image.sprite(), *c.expected);
        EXPECT_EQ(image.rectTransform().sizeDelta(), c.expected->size);
        engine.DestroyImmediate(image.gameObject());
    }
}

}  // namespace
