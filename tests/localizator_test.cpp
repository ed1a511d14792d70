/*
 * Checks the game's text table in English and Russian: which keys it holds, what the texts say,
 * and how a lookup picks its language. Localizator is used through static calls and takes the
 * language from the current engine's device at each lookup, so the tests set the device language
 * first and then ask for a text. Each lookup also leaves its language in the static
 * activeLanguage, which outlives the engine and is read after the lookup. Keys that are not in the
 * table must give an empty text and a log line, and without an engine the lookup has to fall back
 * to English.
 */
#include "common/localizator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/test_engine.h"

namespace {

// Every key of the table, as the game's screens and code use them.
const std::vector<std::string> kAllKeys = {"settings",
                                           "score",
                                           "user",
                                           "name",
                                           "skip",
                                           "no",
                                           "no2",
                                           "yes",
                                           "later",
                                           "сomment",
                                           "send",
                                           "get",
                                           "getFor",
                                           "rate",
                                           "more",
                                           "free",
                                           "rate1",
                                           "rate2",
                                           "sound",
                                           "music",
                                           "control",
                                           "sensor1",
                                           "sensor2",
                                           "play",
                                           "b",
                                           "c",
                                           "best_score",
                                           "new_record",
                                           "message_2",
                                           "message_1",
                                           "computer",
                                           "watch_ad",
                                           "market2",
                                           "logo",
                                           "computer1",
                                           "computer2",
                                           "computer3",
                                           "computer4",
                                           "share",
                                           "choose me",
                                           "options",
                                           "thanks",
                                           "inputname",
                                           "player",
                                           "connecting_no_load",
                                           "loading",
                                           "start",
                                           "run",
                                           "newrecord",
                                           "wow",
                                           "gameover",
                                           "adsForLife",
                                           "download",
                                           "downloadLink",
                                           "adsStep0",
                                           "adsStep1",
                                           "adsStep2",
                                           "WORLDMAP",
                                           "back",
                                           "PRICE",
                                           "CHOOSEN",
                                           "CHOOSE",
                                           "YouLose",
                                           "map",
                                           "restart",
                                           "LEVELCOMPLETED",
                                           "YOUCOLLECTED",
                                           "nextLevel",
                                           "DOUBLE",
                                           "GameNewLife",
                                           "DOUBLEads",
                                           "Unavailable",
                                           "DestroyBoss",
                                           "36stars",
                                           "swipe",
                                           "tutor0",
                                           "GamePause",
                                           "resume",
                                           "fornewStars",
                                           "vellor_0",
                                           "vellor_1",
                                           "vellor_2",
                                           "vellor_3",
                                           "vellor_4",
                                           "vellor_5",
                                           "vellor_6",
                                           "vellor_7",
                                           "vellor_8",
                                           "vellor_9"};

// One key with its exact text in both languages. Spaces and line breaks count, since the strings
// are compared whole: "SCORE: " has to keep the space at its end.
struct TextCase {
    const char* key;
    const char* english;
    const char* russian;
};

// The texts that are fixed word for word.
const TextCase kFixedTexts[] = {
    {"score", "SCORE: ", "ОЧКИ: "},
    {"later", "Later", "Позже"},
    {"сomment", "Your comment", "Ваш комментарий"},
    {"send", "Commit", "Отправить"},
    {"get", "Get", "Получить"},
    {"getFor", "for watching a short video?", "за просмотр рекламы?"},
    {"more", "MORE GAMES", "ЕЩЕ ИГРЫ"},
    {"free", "Free", "Бесплатно"},
    {"rate1", "Did you like it?", "Понравилось?"},
    {"rate2", "Write in review, what exactly!", "Напиши в отзыве, что именно!"},
    {"play", "Play", "Играть"},
    {"b", "Congratulation \n you broke the record: ", "Поздравляем \n вы побили рекорд: "},
    {"c",
     "Congratulation \n you broke your own record: ", "Поздравляем \n вы побили свой рекорд! "},
    {"best_score", "YOUR SCORE: ", "ВАШ СЧЕТ: "},
    {"new_record", " NEW RECORD!", " НОВЫЙ РЕКОРД!"},
    {"message_2", "The room is too dark  \n - button control \n by default",
     "В помещении слишком темно \n - выбрано управление \n 'кнопкой' по умолчанию"},
    {"message_1", "Light sensor not supported \n - button control \n by default",
     "Датчик не поддерживается \n - выбрано управление \n 'кнопкой' по умолчанию"},
    {"watch_ad",
     "In this world, you can rise again after viewing the advertisement. Do you want to?",
     "В этом мире можно воскреснуть после просмотра рекламы. Хочешь?"},
    {"thanks", "Thanks!", "Спасибо!"},
    {"connecting_no_load", "No uploaded ads", "Реклама не загружена"},
    {"loading", "Loading...", "Загрузка..."},
    {"start", "START", "СТАРТ"},
    {"run", "RUN", "БЕГИ"},
    {"adsForLife",
     "In this world, you can rise again after viewing the advertisement. Do you want it?",
     "В этом мире можно воскреснуть после просмотра рекламы. Хочешь?"},
    {"adsStep0", "Get", "Получить"},
    {"adsStep1", "Maybe", "Может быть"},
    {"adsStep2", "Okay", "Хорошо"},
    {"WORLDMAP", "WORLD MAP", "Локации"},
    {"back", "BACK", "Назад"},
    {"PRICE", "Price", "Стоимость"},
    {"CHOOSEN", "Choosen", "Выбран"},
    {"CHOOSE", "Choose", "Выбрать"},
    {"YouLose", "You Lose", "Ты проиграл"},
    {"map", "Map", "Карта"},
    {"restart", "Restart", "Переиграть уровень"},
    {"LEVELCOMPLETED", "LEVEL COMPLETED", "Уровень пройден"},
    {"YOUCOLLECTED", "YOU COLLECTED", "Ты собрал"},
    {"nextLevel", "NEXT LEVEL", "Следующий уровень"},
    {"DOUBLE", "DOUBLE", "УДВОИТЬ"},
    {"GameNewLife", "Add one star for watching a short ad video?",
     "Добавить одну звезду за просмотр одной рекламы?"},
    {"DOUBLEads", "Double (X2) for watching a short ad video?",
     "Удвоить (Х2) за просмотр рекламы?"},
    {"Unavailable", "Unavailable", "Недоступно"},
    {"DestroyBoss", "Destory 1 Great", "Уничтожь 1 Великого"},
    {"36stars", "Gather {0} stars", "Собери {0} звезд"},
    {"swipe", "SWIPE", "Проведи"},
    {"tutor0", "You did great, now try it yourself", "У тебя получилось, теперь попробуй сам"},
    {"GamePause", "Pause", "Пауза"},
    {"resume", "Resume", "Продолжить"},
    {"fornewStars", "For new stars", "За новые звезды"},
    {"vellor_0", "Vellor", "Веллор"},
    {"vellor_1", "Vellor - Monster", "Веллор - Монстр"},
    {"vellor_2", "Vellor - Carrot", "Веллор - Морковка"},
    {"vellor_3", "Red vellor", "Красный веллор"},
    {"vellor_4", "Vellor with a scarf", "Веллор с шарфом"},
    {"vellor_5", "Vellor with a cloak", "Веллор с плащом"},
    {"vellor_6", "Vellor with a sword", "Веллор с мечом"},
    {"vellor_7", "Vellor wearing a hat", "Веллор в колпаке"},
    {"vellor_8", "Vellor - Shark", "Веллор - Акула"},
    {"vellor_9", "Vellor on a monster", "Веллор на монстре"},
};

// Gives each test a fresh engine whose device language and log it can work with. The lookups
// receive no engine as an argument; they depend on engine_ being the current one.
class LocalizatorTest : public ::testing::Test {
protected:
    LocalizatorTest() : engine_(QuietOptions()) {}

    // Changes the device only. Localizator takes the new language over at the next lookup.
    void SetLanguage(const std::string& code) { engine_.device().SetLanguage(code); }
    // Number of log lines so far. Tests compare it before and after a call to see whether the call
    // logged something.
    std::size_t LogSize() { return engine_.log().lines().size(); }
    // The log must hold at least one line, because back() on an empty list is undefined.
    const std::string& LastLogLine() { return engine_.log().lines().back(); }

    platform::Engine engine_;
};

// Comparing whole sorted lists catches a missing key, an extra key and a duplicate alike. A key
// added to the table has to be added to kAllKeys as well, and to both languages.
TEST_F(LocalizatorTest, BothLanguagesHoldExactlyTheGameKeys) {
    std::vector<std::string> expected = kAllKeys;
    // Keys returns its list in sorted order, so the expected list is sorted too. The order goes by
    // bytes: "36stars" comes first, and the key that starts with a Cyrillic letter comes last,
    // after all the ASCII ones.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Localizator::Keys(Language::ENG), expected);
    EXPECT_EQ(Localizator::Keys(Language::RUS), expected);
}

TEST_F(LocalizatorTest, EveryKeyHasATextInBothLanguagesWithoutLogging) {
    for (const char* code : {"en", "ru"}) {
        SetLanguage(code);
        for (const std::string& key : kAllKeys) {
            // The key set is the same in both languages, so an empty result here points to a blank
            // text in the table.
            EXPECT_FALSE(Localizator::GetTextValue(key).empty()) << code << " " << key;
        }
    }
    // The engine is new for this test, so zero lines means that none of the lookups in either
    // language logged anything.
    EXPECT_EQ(LogSize(), 0u);
}

// Switches the language twice in each row, so the test also shows that a lookup follows the device
// at once and does not keep the text of the language before.
TEST_F(LocalizatorTest, FixedTextsMatchWordForWord) {
    for (const TextCase& c : kFixedTexts) {
        SetLanguage("en");
        EXPECT_EQ(Localizator::GetTextValue(c.key), c.english) << c.key;
        SetLanguage("ru");
        EXPECT_EQ(Localizator::GetTextValue(c.key), c.russian) << c.key;
    }
}

// The Cyrillic letter and the Latin X look the same on screen but are different characters, so a
// mix-up would not be seen by reading the table. The escape makes clear which one is meant.
TEST_F(LocalizatorTest, RussianDoubleOfferUsesCyrillicHa) {
    SetLanguage("ru");
    EXPECT_NE(Localizator::GetTextValue("DOUBLEads")
                  .find("(\u0425"
                        "2)"),
              std::string::npos);
    // No Latin X may stand anywhere in the Russian text. The English text does use the Latin one.
    EXPECT_EQ(Localizator::GetTextValue("DOUBLEads").find("X"), std::string::npos);
}

TEST_F(LocalizatorTest, LeaderboardRowsAreHandlesWithTheirScoresInBothLanguages) {
    // Pairs each key with the ending its text must have. The name in front of the score is
    // deliberately not fixed here.
    const std::pair<const char*, const char*> rows[] = {
        {"computer1", ": 87"}, {"computer2", ": 62"}, {"computer3", ": 46"}, {"computer4", ": 23"}};
    for (const auto& [key, score] : rows) {
        SetLanguage("en");
        const std::string& english = Localizator::GetTextValue(key);
        EXPECT_TRUE(english.ends_with(score)) << english;
        // The text must be longer than its ending, so there is a name before the score. ": 87" has
        // four characters, so a row needs at least five.
        EXPECT_GT(english.size(), std::string(score).size()) << english;
        SetLanguage("ru");
        // These rows are not translated: the Russian text must equal the English one, name and
        // score included.
        EXPECT_EQ(Localizator::GetTextValue(key), english);
    }
}

// What a row must look like in one language where the full wording is left open. The settings
// field serves two keys, "settings" and "options".
struct ShapeCase {
    const char* code;
    const char* downloadPrefix;
    const char* settings;
};

TEST_F(LocalizatorTest, AuthoredRowsHaveTheirShape) {
    const ShapeCase cases[] = {{"en", "Download: ", "Settings"}, {"ru", "Скачать: ", "Настройки"}};
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.code);
        SetLanguage(c.code);
        const std::string& download = Localizator::GetTextValue("download");
        EXPECT_TRUE(download.starts_with(c.downloadPrefix)) << download;
        // Something has to follow the prefix; a text that consists of "Download: " alone would
        // pass the check before this one.
        EXPECT_GT(download.size(), std::string(c.downloadPrefix).size());
        // The logo text has to contain a line break with a space on either side.
        EXPECT_NE(Localizator::GetTextValue("logo").find(" \n "), std::string::npos);
        // The text must end in a colon and a space.
        EXPECT_TRUE(Localizator::GetTextValue("share").ends_with(": "));
        EXPECT_EQ(Localizator::GetTextValue("settings"), c.settings);
        // Both keys must show the same word, so a change to one of the texts has to be made to the
        // other too.
        EXPECT_EQ(Localizator::GetTextValue("options"), c.settings);
    }
}

// A device language code, the language that must become active for it, and the text of "play" that
// proves the choice.
struct LanguageCase {
    const char* code;
    Language expected;
    const char* playText;
};

// Joins the engine fixture with a parameter, so each language code runs as a test of its own with
// a new engine.
class LocalizatorLanguageTest : public LocalizatorTest,
                                public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LocalizatorLanguageTest, OnlyRussianDevicesGetRussian) {
    SetLanguage(GetParam().code);
    // The lookup has to come before the check of activeLanguage, as it is the lookup that updates
    // it.
    EXPECT_EQ(Localizator::GetTextValue("play"), GetParam().playText);
    EXPECT_EQ(Localizator::activeLanguage, GetParam().expected);
}

// Only "ru" leads to Russian. Ukrainian and Belarusian, though close to it and also written in
// Cyrillic, get English, as do German and an empty code.
INSTANTIATE_TEST_SUITE_P(DeviceLanguages, LocalizatorLanguageTest,
                         ::testing::Values(LanguageCase{"ru", Language::RUS, "Играть"},
                                           LanguageCase{"en", Language::ENG, "Play"},
                                           LanguageCase{"uk", Language::ENG, "Play"},
                                           LanguageCase{"be", Language::ENG, "Play"},
                                           LanguageCase{"de", Language::ENG, "Play"},
                                           LanguageCase{"", Language::ENG, "Play"}));

// Keys have to match exactly. "PLAY" does not find "play", "chooseme" does not find "choose me",
// and "vellor_10" lies beyond the last one, "vellor_9".
TEST_F(LocalizatorTest, MissingKeysGiveEmptyTextAndOneLogEntry) {
    // The Latin-c "comment", a character past the last one, wrong case, no key at all.
    const std::string missingKeys[] = {"comment", "vellor_10", "PLAY", "chooseme", ""};
    for (const char* code : {"en", "ru"}) {
        SetLanguage(code);
        for (const std::string& key : missingKeys) {
            // Taken anew for each key, so that every lookup must add exactly one line. The second
            // pass asks for the same keys in the other language and has to log them again.
            const std::size_t before = LogSize();
            EXPECT_EQ(Localizator::GetTextValue(key), "") << code << " '" << key << "'";
            // An ASSERT, because the next checks read the last log line and make sense only if
            // this lookup wrote one.
            ASSERT_EQ(LogSize(), before + 1) << code << " '" << key << "'";
            EXPECT_NE(LastLogLine().find("Localizator.GetTextValue"), std::string::npos);
            // The log line quotes the key it could not find. For the empty key only the new line
            // and the method name are checked.
            if (!key.empty()) {
                EXPECT_NE(LastLogLine().find("'" + key + "'"), std::string::npos) << LastLogLine();
            }
        }
    }
}

// Follows activeLanguage through four steps: a Russian lookup sets it, switching the device to
// German leaves it, a failed lookup turns it to English, and a last Russian lookup brings it back.
TEST_F(LocalizatorTest, ActiveLanguageFollowsTheLastLookup) {
    SetLanguage("ru");
    Localizator::GetTextValue("play");
    EXPECT_EQ(Localizator::activeLanguage, Language::RUS);

    // Changing the device alone does not change it; the next lookup does, even a failed one.
    SetLanguage("de");
    EXPECT_EQ(Localizator::activeLanguage, Language::RUS);
    // A key that is not in the table: the language is updated even when the lookup finds no text.
    Localizator::GetTextValue("no such key");
    EXPECT_EQ(Localizator::activeLanguage, Language::ENG);

    SetLanguage("ru");
    EXPECT_EQ(Localizator::GetTextValue("map"), "Карта");
    EXPECT_EQ(Localizator::activeLanguage, Language::RUS);
}

// Uses no fixture, because the fixture would keep an engine alive for the whole test.
TEST(LocalizatorWithoutEngineTest, FallsBackToEnglish) {
    {
        // Lives only until the end of this block. The Russian lookup inside leaves activeLanguage
        // at Russian, so the English found at the end must have been set by the lookup made
        // without an engine.
        platform::Engine engine(QuietOptions());
        engine.device().SetLanguage("ru");
        ASSERT_EQ(Localizator::GetTextValue("play"), "Играть");
    }
    // Confirms that no engine is current any more; otherwise the lookup below would test the wrong
    // case.
    ASSERT_EQ(platform::Engine::TryCurrent(), nullptr);
    EXPECT_EQ(Localizator::GetTextValue("play"), "Play");
    EXPECT_EQ(Localizator::activeLanguage, Language::ENG);
}

}  // namespace
