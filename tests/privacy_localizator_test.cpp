// The privacy screens' text table: the language a device gets, once per run, and the texts
// every language holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "privacy/privacy_localizator.h"
#include "tests/privacy_texts_fixture.h"
#include "tests/test_engine.h"

namespace {

using namespace privacy_texts;

// A packaged policy file's text, "" when it is missing.
std::string ReadPolicy(const std::string& name) {
    // Binary mode keeps the bytes as packaged, so the later counts of blank lines and searches for
    // captions see the file itself on every platform. A file that fails to open yields no
    // characters, which leaves the stream's text empty instead of throwing.
    std::ifstream in(std::string(GREYHIDE_CONTENT_DIR) + "/privacy/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The chosen language lives in static members, which outlast any one test. The fixture clears them
// before and after each test, so a result doesn't depend on which tests ran earlier in the same
// process.
class PrivacyLocalizatorTest : public ::testing::Test {
protected:
    PrivacyLocalizatorTest() { ForgetLanguage(); }
    ~PrivacyLocalizatorTest() override { ForgetLanguage(); }

    // As at the start of a run.
    static void ForgetLanguage() {
        // Clearing the flag makes the next GetTextValue read the device again. English is put back
        // too, so that a test looking at the active language before any choice sees a known value
        // and not the last test's.
        PrivacyLocalizator::LanguageDefined = false;
        PrivacyLocalizator::activeLanguage = Language::English;
    }
    // The order matters: the choice is forgotten first, then the device gets its locale, then a
    // text is asked for. The text itself is dropped, as the call is made only to trigger the
    // choice. Without the first step every locale after the first would report the first one's
    // language.
    Language LanguageOf(const std::string& locale) {
        ForgetLanguage();
        engine_.device().SetLanguage(locale);
        PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply");
        return PrivacyLocalizator::activeLanguage;
    }
    std::size_t LogSize() { return engine_.log().lines().size(); }

    // A new engine for each test brings its own device and log. The localizator's static calls are
    // given no engine, yet the tests expect them to read this device and write to this log. Tests
    // that compare LogSize with a fixed number also count on the log being empty at the start.
    platform::Engine engine_{QuietOptions()};
};

TEST_F(PrivacyLocalizatorTest, DeviceLocalesLeadToTheirEntries) {
    struct Case {
        const char* locale;
        Language expected;
    };
    // Locales come with "_" or "-", with a charset or with a modifier, and all forms must lead to
    // the same entry. For Chinese the script outranks the region: "zh-Hans-HK" is simplified
    // though "zh-HK" is traditional, and "zh-Hant-CN" is traditional. With neither a script nor a
    // listed region, as in "zh" or "zh_US", the result is English. Older codes such as "iw" and
    // "in" go with "he" and "id".
    const Case cases[] = {
        {"ru", Language::Russian},
        {"uk", Language::Russian},
        {"uk_UA.UTF-8", Language::Russian},
        {"ar", Language::Arabic},
        {"ar_EG.UTF-8", Language::Arabic},
        {"zh-Hans", Language::ChineeseSimplified},
        {"zh_CN.UTF-8", Language::ChineeseSimplified},
        {"zh_SG", Language::ChineeseSimplified},
        {"zh-Hans-HK", Language::ChineeseSimplified},
        {"zh-Hant", Language::ChineseTraditional},
        {"zh_TW.UTF-8", Language::ChineseTraditional},
        {"zh-HK", Language::ChineseTraditional},
        {"zh_MO", Language::ChineseTraditional},
        {"zh-Hant-CN", Language::ChineseTraditional},
        {"zh", Language::English},
        {"zh_US", Language::English},
        {"cs", Language::Czhech},
        {"nl_BE", Language::Niderland},
        {"et", Language::Estonian},
        {"fr_CA.UTF-8", Language::French},
        {"de-AT", Language::Germany},
        {"el", Language::Greek},
        {"he", Language::Ivrit},
        {"iw_IL", Language::Ivrit},
        {"id", Language::Indonesian},
        {"in_ID", Language::Indonesian},
        {"ja_JP.UTF-8", Language::Japan},
        {"ko-KR", Language::Korean},
        {"lv", Language::Latvian},
        {"lt", Language::Litva},
        {"pl", Language::Polish},
        {"pt", Language::Portuguese},
        {"pt-BR", Language::Portuguese},
        {"ro", Language::Romanian},
        {"sr", Language::Serbian},
        {"sr_RS@latin", Language::Serbian},
        {"hr_HR", Language::Serbian},
        {"bs", Language::Serbian},
        {"sh", Language::Serbian},
        {"sl_SI", Language::Slovenia},
        {"es-419", Language::Spanish},
        {"sv", Language::Sweden},
        {"th", Language::Thai},
        {"tr", Language::Turkish},
        {"vi", Language::Vietnam},
        // Languages the table has texts for but no device is shown them.
        {"az", Language::English},
        {"hu", Language::English},
        {"it_IT.UTF-8", Language::English},
        {"hi_IN", Language::English},
        {"sk", Language::English},
        // And languages it has none for.
        {"en_GB", Language::English},
        {"af", Language::English},
        {"eu", Language::English},
        {"be", Language::English},
        {"bg", Language::English},
        {"ca", Language::English},
        {"da", Language::English},
        {"fo", Language::English},
        {"fi", Language::English},
        {"is", Language::English},
        {"nb_NO", Language::English},
        {"C", Language::English},
        {"", Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LanguageOf(c.locale), c.expected);
        // Falling back to English counts as a choice as well: after "C" or an empty locale the
        // flag is set, so the device isn't asked again.
        EXPECT_TRUE(PrivacyLocalizator::LanguageDefined);
    }
}

TEST_F(PrivacyLocalizatorTest, TheLanguageIsChosenOnceAtTheFirstText) {
    engine_.device().SetLanguage("uk_UA");
    // Setting the device's locale chooses nothing by itself; the choice waits for the first
    // GetTextValue.
    EXPECT_FALSE(PrivacyLocalizator::LanguageDefined);
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Принять");
    engine_.device().SetLanguage("de_DE");
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Принять");
    EXPECT_EQ(PrivacyLocalizator::activeLanguage, Language::Russian);
}

TEST_F(PrivacyLocalizatorTest, TextsForAnotherLanguageLeaveTheActiveOneAlone) {
    engine_.device().SetLanguage("en_US");
    EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Apply", Language::Italian),
              "Accetta");
    // The flag is the telling check here. The active language would read English even if nothing
    // had been kept apart, since the fixture has just set it so.
    EXPECT_FALSE(PrivacyLocalizator::LanguageDefined);
    EXPECT_EQ(PrivacyLocalizator::activeLanguage, Language::English);
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Accept");
    // The same lookup once more, now after the choice has been made, to show that it doesn't
    // replace a language already chosen.
    PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Apply", Language::Japan);
    EXPECT_EQ(PrivacyLocalizator::activeLanguage, Language::English);
    EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Apply"), "Accept");
}

TEST_F(PrivacyLocalizatorTest, EnglishAndRussianTextsMatchWordForWord) {
    struct Case {
        const char* key;
        const char* english;
        const char* russian;
    };
    // Keys are matched letter for letter, "LostIntenetConnection" included, so a key respelled in
    // the table must be respelled here. Literals standing next to each other join into one text,
    // which is why the broken lines keep a space at their ends.
    const Case cases[] = {
        {"PrivacyPolicy.Loading", "Loading...", "Идет загрузка..."},
        {"PrivacyPolicy.PolicyText", "I have read and accept the <i><b>privacy policy</b></i>",
         "Я ознакомился с политикой конфиденциальности и принимаю ее условия"},
        {"PrivacyPolicy.LostIntenetConnection",
         "For the first start of application, you must accept the actual Terms of Use. Internet "
         "connection required",
         "При первом запуске приложения необходимо согласиться с актуальными Правилами "
         "использования. Необходимо подключение к интернету."},
        {"PrivacyPolicy.PolicyButton", "Privacy Policy", "Политика конфиденциальности"},
        {"PrivacyPolicy.CheckConnection", "Check connection", "Проверить подключение"},
        {"PrivacyPolicy.Apply", "Accept", "Принять"},
        {"PrivacyPolicy.PersonalAds", "Allow personalized ads",
         "Разрешить показ персонализированной рекламы"},
        {"PrivacyPolicy.Denied.Window",
         "Warning: you will not be able to use the application if you decline! Continue?",
         "Предупреждение: Вы не сможете использовать приложение при отказе! Продолжить?"},
        {"PrivacyPolicy.Decline", "Decline", "Отказаться"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage(c.key, Language::English), c.english);
        EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage(c.key, Language::Russian), c.russian);
    }
}

// A consent choice a player cannot read is no choice: every caption of the windows exists in
// every language, and none is a copy of the English one but where the words are the same.
TEST_F(PrivacyLocalizatorTest, EveryLanguageHoldsEveryKey) {
    for (const Language language : AllLanguages()) {
        const std::string name(PrivacyLocalizator::LanguageName(language));
        SCOPED_TRACE(name);
        const std::size_t start = LogSize();
        for (const char* key : kKeys) {
            const std::string& text = PrivacyLocalizator::GetTextValueForLanguage(key, language);
            EXPECT_FALSE(text.empty()) << key;
            // Romanian uses "Accept" for this button, just as English does, so the inequality
            // below would fail on a proper translation.
            const bool sameWord =
                std::string_view(key) == "PrivacyPolicy.Apply" && language == Language::Romanian;
            if (language != Language::English && !sameWord) {
                EXPECT_NE(text, PrivacyLocalizator::GetTextValueForLanguage(key, Language::English))
                    << key;
            }
        }
        // A lookup that falls back to English writes a log line. An unchanged count therefore
        // shows that each text came from the language's own table.
        EXPECT_EQ(LogSize(), start);
    }
}

TEST_F(PrivacyLocalizatorTest, AKeyALanguageLacksShowsTheEnglishTextAndLogs) {
    // A value outside the table stands for a language whose table lacks every key.
    const auto unknown = static_cast<Language>(99);
    EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Decline", unknown),
              "Decline");
    // An assertion that stops the test, because the next line takes the last log line and there
    // must be one.
    ASSERT_EQ(LogSize(), 1u);
    EXPECT_NE(engine_.log().lines().back().find("PrivacyPolicy.Decline"), std::string::npos);
    // With no English text to fall back on either, the result is an empty string. The whole lookup
    // adds one line, not one for each table tried, so the count goes from 1 to 2.
    EXPECT_EQ(PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Nothing", unknown), "");
    EXPECT_EQ(LogSize(), 2u);
}

TEST_F(PrivacyLocalizatorTest, AMissingKeyLogsTheKeyTheLanguageAndTheCallerEachTime) {
    engine_.device().SetLanguage("ko_KR");
    // Asking twice shows that a missing key is reported on each request and not just on the first.
    for (int ask = 1; ask <= 2; ++ask) {
        // The log must name the line of the call, taken here as the one right after this. Nothing
        // may be put between the two, or the expected number no longer fits.
        const int callLine = __LINE__ + 1;
        EXPECT_EQ(PrivacyLocalizator::GetTextValue("PrivacyPolicy.Nothing"), "");
        ASSERT_EQ(LogSize(), static_cast<std::size_t>(ask));
        const std::string& line = engine_.log().lines().back();
        EXPECT_NE(line.find("PrivacyPolicy.Nothing"), std::string::npos) << line;
        EXPECT_NE(line.find("Korean"), std::string::npos) << line;
        // The caller: its function, and the file and line of the call.
        EXPECT_NE(line.find("TestBody"), std::string::npos) << line;
        // Only the end of the path is compared, so the directory the tests are built from doesn't
        // matter.
        EXPECT_NE(line.find("privacy_localizator_test.cpp:" + std::to_string(callLine)),
                  std::string::npos)
            << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one plain line";
    }
    // English is the fallback, yet a key it lacks is logged under its own name like any other
    // language's.
    EXPECT_EQ(
        PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.Nothing", Language::English),
        "");
    EXPECT_NE(engine_.log().lines().back().find("English"), std::string::npos);
}

TEST_F(PrivacyLocalizatorTest, ThePolicyLineMarksTheWordsOfThePolicyButRussian) {
    for (const Language language : AllLanguages()) {
        SCOPED_TRACE(std::string(PrivacyLocalizator::LanguageName(language)));
        const std::string& line =
            PrivacyLocalizator::GetTextValueForLanguage("PrivacyPolicy.PolicyText", language);
        const std::size_t open = line.find("<i><b>");
        const std::size_t close = line.find("</b></i>");
        if (language == Language::Russian) {
            EXPECT_EQ(open, std::string::npos);
            EXPECT_EQ(line.find('<'), std::string::npos);
            continue;
        }
        // Both marks must be found before their positions are used, since adding to npos would
        // wrap round to a small number.
        ASSERT_NE(open, std::string::npos);
        ASSERT_NE(close, std::string::npos);
        // The opening pair is 6 characters long and the closing one 8. In the English text the
        // pair opens at 27, the words start at 33 and the closing pair stands at 47, so 47 > 33
        // holds. With nothing between the pairs the two sides would be equal and the check would
        // fail.
        EXPECT_GT(close, open + 6) << "some words are marked";
        EXPECT_EQ(line.find("<i><b>", open + 1), std::string::npos) << "once";
        EXPECT_EQ(line.find('<', close + 8), std::string::npos) << "no other tag";
    }
}

// Each language's policy beside the English one: the same sections and the facts a reader
// checks (the game's key, its maker, the age, the button that leads to the maker), and the
// captions it names as the windows show them in that language.
TEST_F(PrivacyLocalizatorTest, EveryLanguageHasItsPolicyWithTheSameSectionsAndFacts) {
    const std::string english = ReadPolicy("policy.txt");
    // An empty English policy would make every expected count zero, so the comparisons below would
    // mean nothing.
    ASSERT_FALSE(english.empty());
    const auto count = [](const std::string& text, std::string_view what) {
        std::size_t n = 0;
        // The search moves on by one character, so overlapping matches count: three line breaks in
        // a row hold two blank-line marks. An extra empty line in a translation therefore changes
        // its count.
        for (std::size_t at = text.find(what); at != std::string::npos;
             at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    std::vector<std::string> codes;
    for (const Language language : AllLanguages()) {
        const std::string code(PrivacyLocalizator::LanguageCode(language));
        SCOPED_TRACE(code);
        // The code picks the policy's file name, so two languages sharing a code would share one
        // policy. English is recorded too, before it is skipped as the text the others are
        // compared with.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 0) << "codes differ";
        codes.push_back(code);
        if (language == Language::English) {
            continue;
        }
        const std::string policy = ReadPolicy("policy." + code + ".txt");
        ASSERT_FALSE(policy.empty());
        EXPECT_NE(policy, english);
        EXPECT_EQ(count(policy, "<b>"), count(english, "<b>"));
        EXPECT_EQ(count(policy, "</b>"), count(english, "</b>"));
        EXPECT_EQ(count(policy, "\n\n"), count(english, "\n\n"));
        // The search is by exact bytes, so the key and the name are checked in both spellings, and
        // the age has to be written with these digits in every language.
        for (const char* fact : {"greyhide", "Greyhide", "Pomvex", "13", "more"}) {
            EXPECT_NE(policy.find(fact), std::string::npos) << fact;
        }
        // The policy must quote these captions exactly as the table holds them. Changing either
        // caption in a language means changing that language's policy file as well.
        for (const char* key : {"PrivacyPolicy.PolicyButton", "PrivacyPolicy.PersonalAds"}) {
            const std::string& caption = PrivacyLocalizator::GetTextValueForLanguage(key, language);
            EXPECT_NE(policy.find(caption), std::string::npos) << key << " " << caption;
        }
    }
}

TEST_F(PrivacyLocalizatorTest, LanguagesAreNamedAsTheProgramSpellsThem) {
    // The numbers are pinned along with the names, so inserting or reordering values of the
    // enumeration shows up here.
    EXPECT_EQ(static_cast<int>(Language::ChineseTraditional), 31);
    EXPECT_EQ(static_cast<int>(Language::Korean), 12);
    EXPECT_EQ(static_cast<int>(Language::Japan), 30);
    std::vector<std::string> names;
    for (const Language language : AllLanguages()) {
        names.emplace_back(PrivacyLocalizator::LanguageName(language));
        EXPECT_NE(names.back(), "Unknown") << static_cast<int>(language);
    }
    // These indexes are positions in AllLanguages, which has to list at least 32 languages in this
    // order, as the access isn't bounds-checked. The spellings are compared as they stand, so
    // tidying one up in the program breaks this test.
    EXPECT_EQ(names[11], "ChineeseSimplified");
    EXPECT_EQ(names[31], "ChineseTraditional");
    EXPECT_EQ(names[21], "Slovenia");
}

}  // namespace
