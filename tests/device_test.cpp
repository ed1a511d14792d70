// The device's locale: the forms operating systems and people write it in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/device.h"

namespace {

using platform::Device;

// Checks how locale text from the system or a person becomes a language, a script and a region.
// ParseLocale either yields those three parts or refuses the text, SetLanguage stores the parsed
// result on a device, and SystemLocale picks the raw text out of the environment. The parsing
// tests walk tables of inputs, while the environment test changes process-wide variables and has
// to put them back.
TEST(DeviceTest, LocalesAreReadInPosixAndTagForms) {
    struct Case {
        const char* text;
        const char* language;
        const char* script;
        const char* region;
    };
    const Case cases[] = {
        {"en", "en", "", ""},
        {"RU", "ru", "", ""},
        {"ru_RU.UTF-8", "ru", "", "RU"},
        {"zh_TW.UTF-8", "zh", "", "TW"},
        {"zh-Hant", "zh", "Hant", ""},
        {"zh-hans-cn", "zh", "Hans", "CN"},
        {"zh_Hant_HK", "zh", "Hant", "HK"},
        {"pt-BR", "pt", "", "BR"},
        {"sr_RS@latin", "sr", "Latn", "RS"},
        {"sr_RS.UTF-8@cyrillic", "sr", "Cyrl", "RS"},
        {"de_DE@euro", "de", "", "DE"},
        {"es-419", "es", "", "419"},
        {"ca-ES-valencia", "ca", "", "ES"},
        {"fil", "fil", "", ""},
        {"C", "en", "", ""},
        {"C.UTF-8", "en", "", ""},
        {"POSIX", "en", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Device::Locale> locale = Device::ParseLocale(c.text);
        ASSERT_TRUE(locale.has_value());
        EXPECT_EQ(*locale, (Device::Locale{c.language, c.script, c.region}));
    }
}

TEST(DeviceTest, TextsThatAreNoLocaleAreRefused) {
    // Order and count matter: a script may stand before the region but not after it, so zh-TW-Hant
    // fails, and so does the second region in zh-TW-US. An empty part, as in zh--TW or after a
    // trailing dash, is enough to refuse the whole text.
    for (const char* text : {"", "english", "e1", "e", "zh-", "zh--TW", "pt_BRA_X", "zh-TW-Hant",
                             "ru_RU@bad modifier", "12", "zh-TW-US"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Device::ParseLocale(text).has_value());
    }
}

TEST(DeviceTest, SetLanguageKeepsTheLocaleAndTheTwoLetterLanguage) {
    Device device;
    EXPECT_EQ(device.language(), "en");
    device.SetLanguage("zh_TW.UTF-8");
    EXPECT_EQ(device.language(), "zh");
    EXPECT_EQ(device.locale().region, "TW");
    device.SetLanguage("ru-RU");
    EXPECT_TRUE(device.IsRussian());
    // Text that cannot be parsed resets the device to the default locale; the Russian set just
    // before does not linger.
    device.SetLanguage("not a locale");
    EXPECT_EQ(device.locale(), Device::Locale{});
}

TEST(DeviceTest, SystemLocaleIsTheFirstVariableSet) {
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto all = keep("LC_ALL");
    const auto messages = keep("LC_MESSAGES");
    const auto lang = keep("LANG");
    unsetenv("LC_ALL");
    // Set but empty counts as not set, so the search passes on to LANG.
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "zh_TW.UTF-8", 1);
    EXPECT_EQ(Device::SystemLocale(), "zh_TW.UTF-8");
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLocale(), "pt_BR.UTF-8");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(Device::SystemLocale(), "en");
    // A variable that was absent is removed again, because setting it to an empty text would leave
    // a different environment behind.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    restore("LC_ALL", all);
    restore("LC_MESSAGES", messages);
    restore("LANG", lang);
}

}  // namespace
