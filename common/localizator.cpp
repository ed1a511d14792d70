/*
 * Looks up the game's texts by key in one of two tables, Russian or English, chosen by the
 * device's language. Both tables are built once, during static initialisation, and are not changed
 * afterwards. Each lookup asks the device for its language again, records the answer in
 * activeLanguage and searches that language's table only. A key that is not found is logged and
 * gives an empty text instead of an error.
 */
#include "common/localizator.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

// Holds the language of the latest lookup. GetTextValue overwrites it before reading it, so a
// value set from elsewhere does not choose the language of the next text.
Language Localizator::activeLanguage = Language::ENG;

// Filled before main starts, so code that runs in another file's static initialisers must not
// count on the texts being there yet.
const std::map<Language, Localizator::TextMap> Localizator::_localizedTexts =
    Localizator::BuildTexts();

// Returns a reference into the constant table, or to the shared empty string, so no text is copied
// and the reference stays good while the program runs. Keys match exactly, case included: "start"
// is found, "Start" is not.
const std::string& Localizator::GetTextValue(std::string_view key) {
    // Static because a reference to it is returned; a plain local would be gone by the time the
    // caller read it.
    static const std::string missing;
    // Asked on each call, so a change of the device's language shows in the next text fetched.
    // Texts fetched earlier stay as they were.
    activeLanguage = DeviceLanguage();
    // at() throws for a language without a table, so a new Language value that DeviceLanguage can
    // return also needs an entry in BuildTexts.
    const TextMap& texts = _localizedTexts.at(activeLanguage);
    // There is no fallback to the other language. A key added to one table only would give an
    // empty label in the other, so add each key to both.
    if (const auto found = texts.find(key); found != texts.end()) {
        return found->second;
    }
    // A missing text must never stop the game: the caller shows an empty label.
    const std::string reason = key.empty() ? std::string("ArgumentException: no key was given")
                                           : "KeyNotFoundException: the key '" + std::string(key) +
                                                 "' is not in the text table";
    // An empty key and an unknown one end up here alike and differ only in the reason logged. The
    // message is written on every failed lookup, so a label that asks each frame logs each frame.
    platform::Log::Write(reason + "\n  at Localizator.GetTextValue");
    return missing;
}

// Returns copies of one language's keys, which makes it possible to compare the two tables without
// touching them. It leaves activeLanguage alone and does not ask the device.
std::vector<std::string> Localizator::Keys(Language language) {
    std::vector<std::string> keys;
    for (const auto& entry : _localizedTexts.at(language)) {
        keys.push_back(entry.first);
    }
    // Sorting makes the result independent of the map's own order. The comparison is by bytes, so
    // digits come before capitals and capitals before small letters: "36stars", "CHOOSE",
    // "adsForLife".
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Every device language other than Russian gets English, and so does a call made while no engine
// exists, which lets texts be read before the engine starts or after it is gone.
Language Localizator::DeviceLanguage() {
    platform::Engine* engine = platform::Engine::TryCurrent();
    if (engine == nullptr) {
        return Language::ENG;
    }
    return engine->device().IsRussian() ? Language::RUS : Language::ENG;
}

// Uses nothing but the two table functions, so it can run during static initialisation without
// depending on any other global.
std::map<Language, Localizator::TextMap> Localizator::BuildTexts() {
    std::map<Language, TextMap> texts;
    texts.emplace(Language::RUS, RussianTexts());
    texts.emplace(Language::ENG, EnglishTexts());
    return texts;
}

// Texts are returned exactly as written here. Spaces at the ends, as in the "score" text, and the
// line breaks inside some texts are part of what the caller gets, so keep them when editing.
Localizator::TextMap Localizator::RussianTexts() {
    return {
        {"settings", "Настройки"},
        {"score", "ОЧКИ: "},
        {"user", "Пользователь"},
        {"name", "Имя"},
        {"skip", "Пропустить"},
        {"no", "Нет"},
        {"no2", "Нет, спасибо"},
        {"yes", "Да"},
        {"later", "Позже"},
        {"сomment", "Ваш комментарий"},
        {"send", "Отправить"},
        {"get", "Получить"},
        {"getFor", "за просмотр рекламы?"},
        {"rate", "Оцените нас"},
        {"more", "ЕЩЕ ИГРЫ"},
        {"free", "Бесплатно"},
        {"rate1", "Понравилось?"},
        {"rate2", "Напиши в отзыве, что именно!"},
        {"sound", "Звук"},
        {"music", "Музыка"},
        {"control", "Управление"},
        {"sensor1", "Датчик света"},
        {"sensor2", "Кнопка"},
        {"play", "Играть"},
        {"b", "Поздравляем \n вы побили рекорд: "},
        {"c", "Поздравляем \n вы побили свой рекорд! "},
        {"best_score", "ВАШ СЧЕТ: "},
        {"new_record", " НОВЫЙ РЕКОРД!"},
        {"message_2",
         "В помещении слишком темно \n - выбрано управление \n 'кнопкой' по умолчанию"},
        {"message_1", "Датчик не поддерживается \n - выбрано управление \n 'кнопкой' по умолчанию"},
        {"computer", "Таблица рекордов"},
        {"watch_ad", "В этом мире можно воскреснуть после просмотра рекламы. Хочешь?"},
        {"market2", "Открыть магазин"},
        {"logo", "Бледный фонарь \n Чернильный дождь"},
        {"computer1", "Shadowfox: 87"},
        {"computer2", "Mira_K: 62"},
        {"computer3", "Greyling: 46"},
        {"computer4", "TomTom: 23"},
        {"share", "«Бледный фонарь»: "},
        {"choose me", "Выбери меня"},
        {"options", "Настройки"},
        {"thanks", "Спасибо!"},
        {"inputname", "Введи своё имя"},
        {"player", "Игрок"},
        {"connecting_no_load", "Реклама не загружена"},
        {"loading", "Загрузка..."},
        {"start", "СТАРТ"},
        {"run", "БЕГИ"},
        {"newrecord", "Новый рекорд!"},
        {"wow", "Ого!"},
        {"gameover", "Игра окончена"},
        {"adsForLife", "В этом мире можно воскреснуть после просмотра рекламы. Хочешь?"},
        {"download", "Скачать: greyhide.game"},
        {"downloadLink", "Ссылка для скачивания"},
        {"adsStep0", "Получить"},
        {"adsStep1", "Может быть"},
        {"adsStep2", "Хорошо"},
        {"WORLDMAP", "Локации"},
        {"back", "Назад"},
        {"PRICE", "Стоимость"},
        {"CHOOSEN", "Выбран"},
        {"CHOOSE", "Выбрать"},
        {"YouLose", "Ты проиграл"},
        {"map", "Карта"},
        {"restart", "Переиграть уровень"},
        {"LEVELCOMPLETED", "Уровень пройден"},
        {"YOUCOLLECTED", "Ты собрал"},
        {"nextLevel", "Следующий уровень"},
        {"DOUBLE", "УДВОИТЬ"},
        {"GameNewLife", "Добавить одну звезду за просмотр одной рекламы?"},
        {"DOUBLEads", "Удвоить (Х2) за просмотр рекламы?"},
        {"Unavailable", "Недоступно"},
        {"DestroyBoss", "Уничтожь 1 Великого"},
        {"36stars", "Собери {0} звезд"},
        {"swipe", "Проведи"},
        {"tutor0", "У тебя получилось, теперь попробуй сам"},
        {"GamePause", "Пауза"},
        {"resume", "Продолжить"},
        {"fornewStars", "За новые звезды"},
        {"vellor_0", "Веллор"},
        {"vellor_1", "Веллор - Монстр"},
        {"vellor_2", "Веллор - Морковка"},
        {"vellor_3", "Красный веллор"},
        {"vellor_4", "Веллор с шарфом"},
        {"vellor_5", "Веллор с плащом"},
        {"vellor_6", "Веллор с мечом"},
        {"vellor_7", "Веллор в колпаке"},
        {"vellor_8", "Веллор - Акула"},
        {"vellor_9", "Веллор на монстре"},
    };
}

// Holds the same keys as the Russian table. The {0} in "36stars" is not filled in by the lookup;
// the caller receives it as it stands, so both languages must keep the placeholder.
Localizator::TextMap Localizator::EnglishTexts() {
    return {
        {"settings", "Settings"},
        {"score", "SCORE: "},
        {"user", "User"},
        {"name", "Name"},
        {"skip", "Skip"},
        {"no", "No"},
        {"no2", "No, thanks"},
        {"yes", "Yes"},
        {"later", "Later"},
        {"сomment", "Your comment"},
        {"send", "Commit"},
        {"get", "Get"},
        {"getFor", "for watching a short video?"},
        {"rate", "Rate us"},
        {"more", "MORE GAMES"},
        {"free", "Free"},
        {"rate1", "Did you like it?"},
        {"rate2", "Write in review, what exactly!"},
        {"sound", "Sound"},
        {"music", "Music"},
        {"control", "Control"},
        {"sensor1", "Light sensor"},
        {"sensor2", "Button"},
        {"play", "Play"},
        {"b", "Congratulation \n you broke the record: "},
        {"c", "Congratulation \n you broke your own record: "},
        {"best_score", "YOUR SCORE: "},
        {"new_record", " NEW RECORD!"},
        {"message_2", "The room is too dark  \n - button control \n by default"},
        {"message_1", "Light sensor not supported \n - button control \n by default"},
        {"computer", "Leaderboard"},
        {"watch_ad",
         "In this world, you can rise again after viewing the advertisement. Do you want to?"},
        {"market2", "Open the store"},
        {"logo", "Pale Lantern \n Inkfall"},
        {"computer1", "Shadowfox: 87"},
        {"computer2", "Mira_K: 62"},
        {"computer3", "Greyling: 46"},
        {"computer4", "TomTom: 23"},
        {"share", "\"Pale Lantern\": "},
        {"choose me", "Choose me"},
        {"options", "Settings"},
        {"thanks", "Thanks!"},
        {"inputname", "Enter your name"},
        {"player", "Player"},
        {"connecting_no_load", "No uploaded ads"},
        {"loading", "Loading..."},
        {"start", "START"},
        {"run", "RUN"},
        {"newrecord", "New record!"},
        {"wow", "Wow!"},
        {"gameover", "Game over"},
        {"adsForLife",
         "In this world, you can rise again after viewing the advertisement. Do you want it?"},
        {"download", "Download: greyhide.game"},
        {"downloadLink", "Download link"},
        {"adsStep0", "Get"},
        {"adsStep1", "Maybe"},
        {"adsStep2", "Okay"},
        {"WORLDMAP", "WORLD MAP"},
        {"back", "BACK"},
        {"PRICE", "Price"},
        {"CHOOSEN", "Choosen"},
        {"CHOOSE", "Choose"},
        {"YouLose", "You Lose"},
        {"map", "Map"},
        {"restart", "Restart"},
        {"LEVELCOMPLETED", "LEVEL COMPLETED"},
        {"YOUCOLLECTED", "YOU COLLECTED"},
        {"nextLevel", "NEXT LEVEL"},
        {"DOUBLE", "DOUBLE"},
        {"GameNewLife", "Add one star for watching a short ad video?"},
        {"DOUBLEads", "Double (X2) for watching a short ad video?"},
        {"Unavailable", "Unavailable"},
        {"DestroyBoss", "Destory 1 Great"},
        {"36stars", "Gather {0} stars"},
        {"swipe", "SWIPE"},
        {"tutor0", "You did great, now try it yourself"},
        {"GamePause", "Pause"},
        {"resume", "Resume"},
        {"fornewStars", "For new stars"},
        {"vellor_0", "Vellor"},
        {"vellor_1", "Vellor - Monster"},
        {"vellor_2", "Vellor - Carrot"},
        {"vellor_3", "Red vellor"},
        {"vellor_4", "Vellor with a scarf"},
        {"vellor_5", "Vellor with a cloak"},
        {"vellor_6", "Vellor with a sword"},
        {"vellor_7", "Vellor wearing a hat"},
        {"vellor_8", "Vellor - Shark"},
        {"vellor_9", "Vellor on a monster"},
    };
}
