/*
 * Checks how project records are read from JSON, in three stages: records as constructed, the
 * packaged files, and files written for one test. The packaged tests parse the same file a second
 * time and compare it with the loaded record field by field, so changed content needs no change
 * here. The written ones feed the loader absent, wrongly typed and broken input, and look for
 * default values and a line in the engine's log. The key store password is expected only from an
 * environment variable, which PasswordVariable saves and restores around the tests that touch it.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/android_project_config.h"
#include "ads/ios_project_config.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "tests/test_engine.h"

namespace {

// Empty on purpose: it only carries the record type, and gtest runs the typed test below once for
// each type in Records.
template <class Record>
class FreshRecordTest : public testing::Test {};

using Records = testing::Types<ProjectConfig, AndroidProjectConfig, IOSProjectConfig>;
TYPED_TEST_SUITE(FreshRecordTest, Records);

TYPED_TEST(FreshRecordTest, ConstructionSetsOnlyTheKeyFlag) {
    // Declared without braces, so the values come from the record's own constructor or member
    // initialisers and not from zeroing done by the test.
    const TypeParam record;
    EXPECT_TRUE(record.ApplyKeyOnStart);
    EXPECT_FALSE(record.ApplyInfoOnStart);
    EXPECT_TRUE(record.General.Banner.empty());
    EXPECT_TRUE(record.General.TextPath.empty());
    EXPECT_EQ(record.General.BundleVersionCode, 0);
}

TEST(FreshRecordTest, AndroidFieldsStartAtTheirDefaults) {
    const AndroidProjectConfig record;
    EXPECT_FALSE(record.Android.CustomKeyStore);
    EXPECT_EQ(record.Android.KeyData, nullptr);
    EXPECT_FALSE(record.Android.EnablePomvex);
    EXPECT_TRUE(record.Android.PomvexId.empty());
    EXPECT_FALSE(record.Android.EnableServices);
    EXPECT_TRUE(record.Android.PlayServicesId.empty());
}

// Pairs a JSON name with a pointer to the matching member, so one loop can compare all the
// strings.
struct StringField {
    const char* name;
    std::string General::*member;
};

// The names must match the JSON spelling exactly, odd spellings included. A string added to
// General is not compared until it has a row here.
const std::vector<StringField> kGeneralStrings = {
    {"CompanyName", &General::CompanyName},
    {"ProdutName", &General::ProdutName},
    {"BundleIdentifier", &General::BundleIdentifier},
    {"Version", &General::Version},
    {"AdmobAppId", &General::AdmobAppId},
    {"Intersitial", &General::Intersitial},
    {"Banner", &General::Banner},
    {"Rewarded", &General::Rewarded},
    {"UnityAppId", &General::UnityAppId},
    {"IntersitialTag", &General::IntersitialTag},
    {"RewardedTag", &General::RewardedTag},
    {"TextPath", &General::TextPath},
    {"LocalizatorPath", &General::LocalizatorPath},
};

// Every field of the record as loaded must be the one authored under the same name.
void ExpectGeneralMatches(const General& general, const nlohmann::json& authored) {
    // The at call throws when the file lacks a name, so a field missing from the authored record
    // fails the test instead of being passed over.
    for (const StringField& field : kGeneralStrings) {
        EXPECT_EQ(general.*field.member, authored.at(field.name).get<std::string>()) << field.name;
    }
    EXPECT_EQ(general.BundleVersionCode, authored.at("BundleVersionCode").get<int>());
}

// Sets or clears the key store password variable for one test and puts the old value back.
class PasswordVariable {
public:
    // Copies the value, since the pointer from getenv may stop being valid once the variable is
    // changed. An empty optional means the variable was not set, which differs from being set to
    // an empty string.
    PasswordVariable() {
        if (const char* value = std::getenv(kName)) {
            saved_ = value;
        }
    }
    // Runs even when an assertion ends the test early, so later tests in the process see the
    // environment as it was.
    ~PasswordVariable() {
        if (saved_) {
            ::setenv(kName, saved_->c_str(), 1);
        } else {
            ::unsetenv(kName);
        }
    }
    void Set(const char* value) const { ::setenv(kName, value, 1); }
    void Clear() const { ::unsetenv(kName); }

private:
    static constexpr const char* kName = "GREYHIDE_KEYSTORE_PASSWORD";
    std::optional<std::string> saved_;
};

// A missing or malformed file makes parse throw, which gtest reports as a failure of the calling
// test.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

class PackagedConfigTest : public testing::Test {
protected:
    // Declared ahead of configDir_, which is computed from it; members are initialised in the
    // order of declaration.
    platform::Assets assets_{platform::Assets::DefaultContentDir()};
    std::filesystem::path configDir_ = assets_.contentDir() / "config";
    PasswordVariable password_;
};

TEST_F(PackagedConfigTest, AndroidRecordLoadsTheAuthoredValues) {
    const nlohmann::json authored = ReadJson(configDir_ / "android_project_config.json");
    const AndroidProjectConfig config = AndroidProjectConfig::Load(assets_);

    EXPECT_EQ(config.ApplyKeyOnStart, authored.at("ApplyKeyOnStart").get<bool>());
    EXPECT_EQ(config.ApplyInfoOnStart, authored.at("ApplyInfoOnStart").get<bool>());
    ExpectGeneralMatches(config.General, authored.at("General"));

    const nlohmann::json& android = authored.at("Android");
    EXPECT_EQ(config.Android.CustomKeyStore, android.at("CustomKeyStore").get<bool>());
    EXPECT_EQ(config.Android.EnablePomvex, android.at("EnablePomvex").get<bool>());
    EXPECT_EQ(config.Android.PomvexId, android.at("PomvexId").get<std::string>());
    EXPECT_EQ(config.Android.EnableServices, android.at("EnableServices").get<bool>());
    EXPECT_EQ(config.Android.PlayServicesId, android.at("PlayServicesId").get<std::string>());

    // In the file, KeyData is a path relative to the content folder. The loader follows it and
    // attaches the second record, so the expected values have to be read from that second file.
    const nlohmann::json key =
        ReadJson(assets_.contentDir() / android.at("KeyData").get<std::string>()).at("Key");
    ASSERT_NE(config.Android.KeyData, nullptr);
    EXPECT_EQ(config.Android.KeyData->Key.CurrentAccountName,
              key.at("CurrentAccountName").get<std::string>());
    EXPECT_EQ(config.Android.KeyData->Key.Path, key.at("Path").get<std::string>());
    EXPECT_EQ(config.Android.KeyData->Key.Alias, key.at("Alias").get<std::string>());
    EXPECT_EQ(config.Android.KeyData->Key.AccountUrl, key.at("AccountUrl").get<std::string>());
}

// The fields the game reads must be filled, or ads and links would quietly go nowhere.
TEST_F(PackagedConfigTest, AndroidRecordFillsWhatTheGameReads) {
    const AndroidProjectConfig config = AndroidProjectConfig::Load(assets_);
    EXPECT_FALSE(config.General.UnityAppId.empty());
    EXPECT_FALSE(config.General.Banner.empty());
    EXPECT_FALSE(config.General.Intersitial.empty());
    EXPECT_FALSE(config.General.TextPath.empty());
    EXPECT_FALSE(config.Android.PomvexId.empty());
    ASSERT_NE(config.Android.KeyData, nullptr);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the address begins with https.
    EXPECT_EQ(config.Android.KeyData->Key.AccountUrl.rfind("https://", 0), 0u);
}

TEST_F(PackagedConfigTest, IosRecordLoadsTheAuthoredValues) {
    const nlohmann::json authored = ReadJson(configDir_ / "ios_project_config.json");
    const IOSProjectConfig config = IOSProjectConfig::Load(assets_);

    EXPECT_EQ(config.ApplyKeyOnStart, authored.at("ApplyKeyOnStart").get<bool>());
    EXPECT_EQ(config.ApplyInfoOnStart, authored.at("ApplyInfoOnStart").get<bool>());
    ExpectGeneralMatches(config.General, authored.at("General"));
}

// Loads once with the variable set and once without, which shows that each load reads the
// environment afresh and that an unset variable gives an empty password.
TEST_F(PackagedConfigTest, PasswordComesFromTheEnvironment) {
    password_.Set("from-the-build-machine");
    EXPECT_EQ(AndroidProjectConfig::Load(assets_).Android.KeyData->Key.Password,
              "from-the-build-machine");

    password_.Clear();
    EXPECT_EQ(AndroidProjectConfig::Load(assets_).Android.KeyData->Key.Password, "");
}

// Searches objects and arrays at any depth and looks at names only, so {"Key": {"Password": ""}}
// counts although the value is empty. Plain values fall through to false.
bool HasPasswordField(const nlohmann::json& value) {
    if (value.is_object()) {
        for (const auto& [name, field] : value.items()) {
            if (name == "Password" || HasPasswordField(field)) {
                return true;
            }
        }
    }
    if (value.is_array()) {
        for (const auto& item : value) {
            if (HasPasswordField(item)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(PackagedConfigTest, NoPackagedRecordCarriesAPassword) {
    // Visits the files directly inside the config folder and does not go into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(configDir_)) {
        if (entry.path().extension() == ".json") {
            EXPECT_FALSE(HasPasswordField(ReadJson(entry.path()))) << entry.path();
        }
    }
}

// Records written into a scratch content folder, with an engine to collect the log.
class AuthoredConfigTest : public testing::Test {
protected:
    AuthoredConfigTest() : engine_(QuietOptions()) {
        // Clears what an earlier process with the same id may have left behind. Only the config
        // subfolder is created, so records have to be written there.
        std::filesystem::remove_all(contentDir_);
        std::filesystem::create_directories(contentDir_ / "config");
    }
    ~AuthoredConfigTest() override { std::filesystem::remove_all(contentDir_); }

    void Write(const std::string& relativePath, const nlohmann::json& record) const {
        // The temporary stream closes at the end of the statement, so the whole record is on disk
        // before the test calls Load.
        std::ofstream(contentDir_ / relativePath) << record.dump(2);
    }

    // Looks for the text anywhere within a line, so tests can check the telling part of a message
    // without fixing its full wording.
    bool LogMentions(const std::string& text) {
        for (const std::string& line : engine_.log().lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    platform::Engine engine_;
    // The process id keeps test processes running side by side out of each other's folders. It has
    // to stay above assets_, which is built from it.
    std::filesystem::path contentDir_ =
        std::filesystem::temp_directory_path() / ("greyhide_config_" + std::to_string(::getpid()));
    platform::Assets assets_{contentDir_};
    PasswordVariable password_;
};

TEST_F(AuthoredConfigTest, AnAuthoredPasswordIsIgnoredAndNeverLogged) {
    password_.Set("env-secret");
    Write("config/android_project_config.json", {{"Android", {{"KeyData", "config/key.json"}}}});
    // Nested braces whose entries are all pairs starting with a string become JSON objects, so
    // this writes a Key object holding Password and Alias.
    Write("config/key.json", {{"Key", {{"Password", "packaged-secret"}, {"Alias", "a"}}}});

    const AndroidProjectConfig config = AndroidProjectConfig::Load(assets_);

    EXPECT_EQ(config.Android.KeyData->Key.Password, "env-secret");
    EXPECT_EQ(config.Android.KeyData->Key.Alias, "a");
    // The log names the file that carries the password, but neither the packaged value nor the one
    // from the environment may appear in it.
    EXPECT_TRUE(LogMentions("config/key.json carries a key store password"));
    EXPECT_FALSE(LogMentions("packaged-secret"));
    EXPECT_FALSE(LogMentions("env-secret"));
}

// The authored values are chosen to differ from the defaults. ApplyKeyOnStart, for instance, is
// true in a fresh record, so reading false proves that the file was used.
TEST_F(AuthoredConfigTest, ChangedValuesReachTheRecordWithoutCodeChanges) {
    Write("config/android_project_config.json",
          {{"ApplyKeyOnStart", false},
           {"ApplyInfoOnStart", true},
           {"General", {{"Banner", "banner-b"}, {"BundleVersionCode", 42}}},
           {"Android", {{"PomvexId", "other"}, {"KeyData", "config/key.json"}}}});
    Write("config/key.json", {{"Key", {{"AccountUrl", "https://maker.example/page"}}}});

    const AndroidProjectConfig config = AndroidProjectConfig::Load(assets_);

    EXPECT_FALSE(config.ApplyKeyOnStart);
    EXPECT_TRUE(config.ApplyInfoOnStart);
    EXPECT_EQ(config.General.Banner, "banner-b");
    EXPECT_EQ(config.General.BundleVersionCode, 42);
    EXPECT_EQ(config.Android.PomvexId, "other");
    EXPECT_EQ(config.Android.KeyData->Key.AccountUrl, "https://maker.example/page");
}

TEST_F(AuthoredConfigTest, MissingRecordsGiveDefaultsAndALogLine) {
    // Nothing has been written, so both loads find no file. The Android record must still get a
    // KeyData object, which lets readers follow the pointer without checking it.
    const AndroidProjectConfig android = AndroidProjectConfig::Load(assets_);
    const IOSProjectConfig ios = IOSProjectConfig::Load(assets_);

    EXPECT_TRUE(android.ApplyKeyOnStart);
    EXPECT_TRUE(android.General.Banner.empty());
    ASSERT_NE(android.Android.KeyData, nullptr);
    EXPECT_TRUE(android.Android.KeyData->Key.AccountUrl.empty());
    EXPECT_TRUE(ios.ApplyKeyOnStart);
    EXPECT_TRUE(LogMentions("cannot read config/android_project_config.json"));
    EXPECT_TRUE(LogMentions("cannot read config/ios_project_config.json"));
}

TEST_F(AuthoredConfigTest, AMissingKeyDataFileGivesAnEmptyRecord) {
    // Here the main record is present and only the file it points to is missing, so the fallback
    // has to work for the second step of the load too.
    Write("config/android_project_config.json", {{"Android", {{"KeyData", "config/absent.json"}}}});

    const AndroidProjectConfig config = AndroidProjectConfig::Load(assets_);

    ASSERT_NE(config.Android.KeyData, nullptr);
    EXPECT_TRUE(config.Android.KeyData->Key.AccountUrl.empty());
    EXPECT_TRUE(LogMentions("cannot read config/absent.json"));
}

// Each bad field falls back alone: the string "1" is not converted to a number and leaves 0, while
// UnityAppId beside it still loads as "u".
TEST_F(AuthoredConfigTest, WrongTypesAndBrokenJsonFallBackToDefaults) {
    Write("config/android_project_config.json",
          {{"ApplyKeyOnStart", "yes"},
           {"General", {{"Banner", 7}, {"BundleVersionCode", "1"}, {"UnityAppId", "u"}}},
           {"Android", {{"KeyData", "config/key.json"}}}});
    // Written directly, because Write takes a parsed record and could only produce valid JSON.
    std::ofstream(contentDir_ / "config/key.json") << "{ not json";

    const AndroidProjectConfig config = AndroidProjectConfig::Load(assets_);

    EXPECT_TRUE(config.ApplyKeyOnStart);
    EXPECT_TRUE(config.General.Banner.empty());
    EXPECT_EQ(config.General.BundleVersionCode, 0);
    EXPECT_EQ(config.General.UnityAppId, "u");
    EXPECT_TRUE(LogMentions("Banner has the wrong type"));
    EXPECT_TRUE(LogMentions("config/key.json is not a JSON object"));
}

}  // namespace
