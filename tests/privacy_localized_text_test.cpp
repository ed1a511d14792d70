// Labels of the privacy screens filled from the text table when their object is created.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "privacy/privacy_localizator.h"
#include "privacy/privacy_localized_text.h"
#include "tests/test_engine.h"

namespace {

using Language = PrivacyLocalizator::Language;

// Checks how a PrivacyLocalizedText fills the Label beside it. Each test sets the device language,
// builds an object through Make and reads the label back, except the one that calls UpperCase
// directly. The chosen language lives in static members of PrivacyLocalizator that outlast an
// engine, so the fixture resets them before and after every test. The canvas is a reference into
// the engine, so the engine has to be declared first.
class PrivacyLocalizedTextTest : public ::testing::Test {
protected:
    PrivacyLocalizedTextTest() {
        canvas_.AddComponent<platform::Canvas>();
        ForgetLanguage();
    }
    ~PrivacyLocalizedTextTest() override { ForgetLanguage(); }

    static void ForgetLanguage() {
        PrivacyLocalizator::LanguageDefined = false;
        PrivacyLocalizator::activeLanguage = Language::English;
    }

    // An object built inactive, as a screen builds it, then created with its fields set.
    platform::Object& Make(const std::string& key, bool upper, bool withLabel = true) {
        // The object stays inactive while it is put together, because activation is what makes the
        // component read its fields. Activated before key and Upper are set, it would fill the
        // label from their defaults.
        platform::Object& object = canvas_.CreateChild("PolicyButtonText");
        object.SetActive(false);
        platform::RectTransform::Of(object);
        if (withLabel) {
            object.AddComponent<platform::Label>("authored");
        }
        auto& text = object.AddComponent<PrivacyLocalizedText>();
        text.key = key;
        text.Upper = upper;
        object.SetActive(true);
        return object;
    }
    static std::string LabelText(platform::Object& object) {
        // Needs an object made with a label: GetComponent gives null without one.
        return object.GetComponent<platform::Label>()->text();
    }

    platform::Engine engine_{QuietOptions()};
    platform::Object& canvas_ = engine_.CreateObject("Canvas");
};

TEST_F(PrivacyLocalizedTextTest, CreationShowsTheTextOfTheDeviceLanguage) {
    struct Case {
        const char* locale;
        const char* key;
        bool upper;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "PrivacyPolicy.Apply", false, "Accept"},
        {"en", "PrivacyPolicy.PolicyText", true,
         "I HAVE READ AND ACCEPT THE <i><b>PRIVACY POLICY</b></i>"},
        {"ru", "PrivacyPolicy.Decline", true, "ОТКАЗАТЬСЯ"},
        {"tr", "PrivacyPolicy.PolicyButton", true, "GİZLİLİK POLİTİKASI"},
        {"el", "PrivacyPolicy.Apply", true, "ΑΠΟΔΟΧΗ"},
        {"el", "PrivacyPolicy.CheckConnection", true, "ΕΛΕΓΧΟΣ ΣΥΝΔΕΣΗΣ"},
        {"vi", "PrivacyPolicy.Apply", true, "CHẤP NHẬN"},
        {"pl", "PrivacyPolicy.Apply", true, "AKCEPTUJĘ"},
        {"cs", "PrivacyPolicy.Apply", true, "PŘIJMOUT"},
        {"ro", "PrivacyPolicy.CheckConnection", true, "VERIFICĂ CONEXIUNEA"},
        {"lt", "PrivacyPolicy.Loading", true, "ĮKELIAMA..."},
        {"sr", "PrivacyPolicy.Apply", true, "PRIHVATAM"},
        {"de", "PrivacyPolicy.PolicyButton", true, "DATENSCHUTZERKLÄRUNG"},
        {"ja", "PrivacyPolicy.Apply", true, "同意する"},
        {"ar", "PrivacyPolicy.Apply", true, "قبول"},
        {"ko", "PrivacyPolicy.Decline", false, "거부"},
        {"ar", "PrivacyPolicy.Decline", true, "رفض"},
        {"he", "PrivacyPolicy.PersonalAds", false, "אפשר מודעות מותאמות אישית"},
        {"en", "", true, "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.key);
        // Without this reset the language settled by the previous row would stay in force and the
        // new locale would not be consulted.
        ForgetLanguage();
        engine_.device().SetLanguage(c.locale);
        platform::Object& object = Make(c.key, c.upper);
        EXPECT_EQ(LabelText(object), c.expected);
        engine_.DestroyImmediate(object);
    }
}

TEST_F(PrivacyLocalizedTextTest, UpperCaseKeepsTurkicDotsMarkupAndOtherScripts) {
    // The flag selects the Turkic rule: with it i becomes İ, without it I, while ə becomes Ə
    // either way.
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("Yüklənir...", true), "YÜKLƏNİR...");
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("Yüklənir...", false), "YÜKLƏNIR...");
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("ılık", true), "ILIK");
    // The result can be longer than the input, as ß turns into SS.
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("Straße ľud", false), "STRASSE ĽUD");
    // The i and b tags keep their lower case, but the u tag is raised like ordinary text.
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("<i><b>ab</b></i><u>", false), "<i><b>AB</b></i><U>");
    // Greek capitals lose their accents, and the final sigma shares its capital with the ordinary
    // one.
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("ς ά ώ", false), "Σ Α Ω");
    // Bytes that are not valid UTF-8 pass through unchanged, and the letters around them are still
    // raised.
    EXPECT_EQ(PrivacyLocalizedText::UpperCase("a\xC3 b\xFF", false), "A\xC3 B\xFF");
}

TEST_F(PrivacyLocalizedTextTest, WithoutALabelNothingHappens) {
    engine_.device().SetLanguage("en");
    platform::Object& object = Make("PrivacyPolicy.Apply", false, false);
    EXPECT_EQ(object.GetComponent<platform::Label>(), nullptr);
    EXPECT_TRUE(engine_.log().lines().empty());
}

TEST_F(PrivacyLocalizedTextTest, SetKeyShowsTheStoredTextAndKeepsTheField) {
    // A locale with a region still leads to its language, here French.
    engine_.device().SetLanguage("fr_FR");
    platform::Object& object = Make("PrivacyPolicy.Apply", true);
    EXPECT_EQ(LabelText(object), "ACCEPTER");
    auto* text = object.GetComponent<PrivacyLocalizedText>();
    text->setKey("PrivacyPolicy.Decline");
    // Upper is still true, yet setKey shows the text as stored; only creation applies the
    // capitals.
    EXPECT_EQ(LabelText(object), "Refuser");
    EXPECT_EQ(text->key, "PrivacyPolicy.Apply");
    // The same method reached by its name, with the key passed as a string argument.
    EXPECT_TRUE(text->Handlers().Call(*text, "setKey", std::string("PrivacyPolicy.Apply")));
    EXPECT_EQ(LabelText(object), "Accepter");
}

}  // namespace
