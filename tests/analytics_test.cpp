/*
 * Checks which analytics events the static helpers send and how the service stores them. Tables of
 * cases feed one parameterised test: its fixture builds an engine, the case's call runs, and the
 * names held by the engine's analytics are compared with the expected list. The helpers receive no
 * engine, so they reach the current one by themselves, and a separate test covers the state with
 * no engine at all. The remaining tests drive a service directly, mostly on a file in a scratch
 * folder, and parse the written lines back as JSON.
 */
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/anal_helper.h"
#include "common/firebase_send_analytics.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"
#include "tests/test_engine.h"

namespace {

using AdsType = AnalHelper::AdsType;
using StandartButton = AnalHelper::StandartButton;
using StandartProgress = AnalHelper::StandartProgress;

// Takes the sink interface, so it reads both an engine's analytics and a service built by hand.
// With nothing logged it gives an empty vector, which is what the unknown enum cases expect.
std::vector<std::string> Names(const platform::AnalyticsSink& service) {
    std::vector<std::string> names;
    for (const auto& event : service.events()) {
        names.push_back(event.name);
    }
    return names;
}

// A file that cannot be opened gives no lines rather than an error, so callers assert the count
// before they index. A final newline adds no empty entry.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A scratch folder per test, removed afterwards.
class ScratchDir {
public:
    // Must be built while a test is running, because current_test_info() is null outside one. The
    // process id keeps parallel runs of the same test apart.
    ScratchDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("greyhide_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        // Process ids are reused, so a folder from a killed run may still be there. Its old lines
        // would upset the line counts, since the service appends.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct EventCase {
    const char* label;
    // Runs inside the test body, when the fixture's engine exists. The tables themselves are built
    // at program start, before that engine.
    std::function<void()> call;
    // Names in sending order. An empty list is a real expectation: the call must send nothing.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.label;
}

class AnalHelperTest : public testing::TestWithParam<EventCase> {
protected:
    // Each case gets a fresh engine, so its event list holds nothing from the case before.
    AnalHelperTest() : engine_(QuietOptions()) {}

    platform::Engine engine_;
};

TEST_P(AnalHelperTest, SendsTheEventsInOrder) {
    GetParam().call();
    // Whole lists are compared, so a missing, extra or swapped event fails the case.
    EXPECT_EQ(Names(engine_.analytics()), GetParam().expected);
}

// Interstitials send the network's name and then the shared one. Rewarded ads send a single START
// event when they begin, but three events at the finish: REWARDED_UNITY with "RUNES" and false
// gives AD_REWARDED_RUNES_FINISH, AD_REWARDED_UNITY, AD_REWARDED. Absent content leaves its place
// empty, hence the double underscore in AD_REWARDED__FINISH. The one-argument form matches absent
// content with a start flag of true. Numbers outside the enum send nothing.
const std::vector<EventCase> kAdsCases = {
    {"BannerStart",
     [] { AnalHelper::SendAdsEvent(AdsType::BANNER, std::nullopt, true); },
     {"AD_BANNER"}},
    {"BannerIgnoresContent",
     [] { AnalHelper::SendAdsEvent(AdsType::BANNER, "X", false); },
     {"AD_BANNER"}},
    {"InterstitialUnityStart",
     [] { AnalHelper::SendAdsEvent(AdsType::INTERSTITIAL_UNITY, std::nullopt, true); },
     {"AD_INTERSITIAL_UNITY", "AD_INTERSITIAL"}},
    {"InterstitialUnityFinish",
     [] { AnalHelper::SendAdsEvent(AdsType::INTERSTITIAL_UNITY, "X", false); },
     {"AD_INTERSITIAL_UNITY", "AD_INTERSITIAL"}},
    {"InterstitialAdmobStart",
     [] { AnalHelper::SendAdsEvent(AdsType::INTERSTITIAL_ADMOB, std::nullopt, true); },
     {"AD_INTERSITIAL_ADMOB", "AD_INTERSITIAL"}},
    {"InterstitialAdmobFinish",
     [] { AnalHelper::SendAdsEvent(AdsType::INTERSTITIAL_ADMOB, "X", false); },
     {"AD_INTERSITIAL_ADMOB", "AD_INTERSITIAL"}},
    {"RewardedUnityStart",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY, "RUNES", true); },
     {"AD_REWARDED_RUNES_START"}},
    {"RewardedUnityRunes",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY, "RUNES", false); },
     {"AD_REWARDED_RUNES_FINISH", "AD_REWARDED_UNITY", "AD_REWARDED"}},
    {"RewardedUnityDouble",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY, "DOUBLE", false); },
     {"AD_REWARDED_DOUBLE_FINISH", "AD_REWARDED_UNITY", "AD_REWARDED"}},
    {"RewardedUnityRespawn",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY, "RESPAWN", false); },
     {"AD_REWARDED_RESPAWN_FINISH", "AD_REWARDED_UNITY", "AD_REWARDED"}},
    {"RewardedUnityCharacter",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY, std::string("CHARACTER"), false); },
     {"AD_REWARDED_CHARACTER_FINISH", "AD_REWARDED_UNITY", "AD_REWARDED"}},
    {"RewardedUnityAbsentContent",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY, std::nullopt, false); },
     {"AD_REWARDED__FINISH", "AD_REWARDED_UNITY", "AD_REWARDED"}},
    {"RewardedAdmobStart",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_ADMOB, "X", true); },
     {"AD_REWARDED_X_START"}},
    {"RewardedAdmobFinish",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_ADMOB, "X", false); },
     {"AD_REWARDED_X_FINISH", "REWARDED_ADMOB", "AD_REWARDED"}},
    {"UnknownAdsType", [] { AnalHelper::SendAdsEvent(static_cast<AdsType>(5), "X", false); }, {}},
    {"NegativeAdsType", [] { AnalHelper::SendAdsEvent(static_cast<AdsType>(-1), "X", true); }, {}},
    {"ShortBanner", [] { AnalHelper::SendAdsEvent(AdsType::BANNER); }, {"AD_BANNER"}},
    {"ShortInterstitial",
     [] { AnalHelper::SendAdsEvent(AdsType::INTERSTITIAL_ADMOB); },
     {"AD_INTERSITIAL_ADMOB", "AD_INTERSITIAL"}},
    {"ShortRewardedUnity",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_UNITY); },
     {"AD_REWARDED__START"}},
    {"ShortRewardedAdmob",
     [] { AnalHelper::SendAdsEvent(AdsType::REWARDED_ADMOB); },
     {"AD_REWARDED__START"}},
    {"ShortUnknownType", [] { AnalHelper::SendAdsEvent(static_cast<AdsType>(9)); }, {}},
};

// A name is BUTTON_, the screen, an underscore and the button. An absent string still sends an
// event with an empty part, as in BUTTON__X, while an unknown enum value sends none at all.
const std::vector<EventCase> kButtonCases = {
    {"ButtonRestart",
     [] { AnalHelper::SendButtonEvent("START", "RESTART"); },
     {"BUTTON_START_RESTART"}},
    {"ButtonNextLevel",
     [] { AnalHelper::SendButtonEvent("START", "NEXT_LEVEL"); },
     {"BUTTON_START_NEXT_LEVEL"}},
    {"ButtonPomvexAds",
     [] { AnalHelper::SendButtonEvent("START", "POMVEX_ADS"); },
     {"BUTTON_START_POMVEX_ADS"}},
    {"ButtonAbsentScreen", [] { AnalHelper::SendButtonEvent(std::nullopt, "X"); }, {"BUTTON__X"}},
    {"ButtonAbsentButton",
     [] { AnalHelper::SendButtonEvent("START", std::nullopt); },
     {"BUTTON_START_"}},
    {"StandartStart",
     [] { AnalHelper::SendButtonEvent("START", StandartButton::START); },
     {"BUTTON_START_START"}},
    {"StandartMoreGames",
     [] { AnalHelper::SendButtonEvent("START", StandartButton::MORE_GAMES); },
     {"BUTTON_START_MORE_GAMES"}},
    {"StandartRating",
     [] { AnalHelper::SendButtonEvent("START", StandartButton::RATING); },
     {"BUTTON_START_RATING"}},
    {"StandartShare",
     [] { AnalHelper::SendButtonEvent("START", StandartButton::SHARE); },
     {"BUTTON_START_SHARE"}},
    {"StandartInappStore",
     [] { AnalHelper::SendButtonEvent("START", StandartButton::INAPP_STORE); },
     {"BUTTON_START_INAPP_STORE"}},
    {"StandartAbsentScreen",
     [] { AnalHelper::SendButtonEvent(std::nullopt, StandartButton::RATING); },
     {"BUTTON__RATING"}},
    {"StandartUnknownButton",
     [] { AnalHelper::SendButtonEvent("START", static_cast<StandartButton>(5)); },
     {}},
};

// Content puts the index after the name, progress puts _COMPLETE_ between them. The index must
// come out as bare digits: 1234567 gets no thousands separators. FirebaseSendAnalytics adds no
// prefix and leaves spaces and quotes as they are.
const std::vector<EventCase> kContentAndProgressCases = {
    {"Content", [] { AnalHelper::SendContentEvent("SKIN", 3); }, {"CONTENT_SKIN_3"}},
    {"ContentAbsentName", [] { AnalHelper::SendContentEvent(std::nullopt, 0); }, {"CONTENT__0"}},
    {"ContentLargeIndex",
     [] { AnalHelper::SendContentEvent("SKIN", 1234567); },
     {"CONTENT_SKIN_1234567"}},
    {"ProgressLevelFailed",
     [] { AnalHelper::SendProgressEvent("LEVEL_FAILED", 3); },
     {"LEVEL_FAILED_COMPLETE_3"}},
    {"ProgressAbsentName", [] { AnalHelper::SendProgressEvent(std::nullopt, 1); }, {"_COMPLETE_1"}},
    {"StandartLevelFirst",
     [] { AnalHelper::SendProgressEvent(StandartProgress::LEVEL, 0); },
     {"LEVEL_COMPLETE_0"}},
    {"StandartLevelLast",
     [] { AnalHelper::SendProgressEvent(StandartProgress::LEVEL, 11); },
     {"LEVEL_COMPLETE_11"}},
    {"StandartTutor",
     [] { AnalHelper::SendProgressEvent(StandartProgress::TUTOR, 0); },
     {"TUTOR_COMPLETE_0"}},
    {"StandartQuest",
     [] { AnalHelper::SendProgressEvent(StandartProgress::QUEST, 2); },
     {"QUEST_COMPLETE_2"}},
    {"StandartUnknownProgress",
     [] { AnalHelper::SendProgressEvent(static_cast<StandartProgress>(3), 1); },
     {}},
    {"FirebaseUnchanged",
     [] { FirebaseSendAnalytics::LogEvent("any name, \"as is\""); },
     {"any name, \"as is\""}},
    {"TutorialDone",
     [] {
         // Two senders in one case: both land in the same list, so the raw name must come before
         // the helper's.
         FirebaseSendAnalytics::LogEvent("Тутор завершен " + std::to_string(0));
         AnalHelper::SendProgressEvent(StandartProgress::TUTOR, 0);
     },
     {"Тутор завершен 0", "TUTOR_COMPLETE_0"}},
};

// The label ends the test's full name, as in Ads/AnalHelperTest.SendsTheEventsInOrder/BannerStart.
// GoogleTest therefore needs labels made of letters, digits and underscores, unique within a
// table.
std::string CaseName(const testing::TestParamInfo<EventCase>& info) {
    return info.param.label;
}

INSTANTIATE_TEST_SUITE_P(Ads, AnalHelperTest, testing::ValuesIn(kAdsCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Buttons, AnalHelperTest, testing::ValuesIn(kButtonCases), CaseName);
INSTANTIATE_TEST_SUITE_P(ContentAndProgress, AnalHelperTest,
                         testing::ValuesIn(kContentAndProgressCases), CaseName);

TEST(AnalyticsSendTest, EventsCarryTheRealClockNotGameTime) {
    platform::Engine engine(QuietOptions());
    // Game time stands still from here, while two frames of 0.25 s bring real time to 0.5. An
    // event stamped with game time would carry 0 instead.
    engine.clock().SetTimeScale(0.0f);
    engine.Frame(0.25);
    engine.Frame(0.25);

    AnalHelper::SendProgressEvent(StandartProgress::LEVEL, 2);

    ASSERT_EQ(engine.analytics().events().size(), 1u);
    EXPECT_DOUBLE_EQ(engine.analytics().events()[0].realTime, 0.5);
}

TEST(AnalyticsSendTest, WithoutAnEngineNothingFails) {
    // Guards the premise: if an engine from another test were still current, the calls below would
    // prove nothing.
    ASSERT_EQ(platform::Engine::TryCurrent(), nullptr);
    EXPECT_NO_THROW(AnalHelper::SendAdsEvent(AdsType::BANNER));
    EXPECT_NO_THROW(FirebaseSendAnalytics::LogEvent("X"));
}

TEST(AnalyticsSendTest, TheEngineWritesAnalyticsJsonlInTheDataDir) {
    // Declared before the engine so that it is destroyed after it; the folder goes once the engine
    // no longer uses it.
    const ScratchDir dir;
    platform::EngineOptions options = QuietOptions();
    options.dataDir = dir.path();
    platform::Engine engine(options);

    AnalHelper::SendButtonEvent("START", StandartButton::START);

    // The engine is still alive here, so the line has to reach the file during the call and not at
    // shutdown.
    const auto lines = ReadLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("event"), "BUTTON_START_START");
}

// Seconds between an ISO-8601 UTC stamp and now.
double SecondsFromNow(const std::string& stamp) {
    // Zeroed because strptime sets just the fields named in the format.
    std::tm utc{};
    // The format stops at whole seconds, leaving the fraction and the Z unread.
    strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%S", &utc);
    // timegm takes the fields as UTC, where mktime would shift them by the local zone. A stamp in
    // the past gives a negative result, so the caller takes the absolute value.
    return std::difftime(timegm(&utc), std::time(nullptr));
}

class AnalyticsServiceTest : public testing::Test {
protected:
    ScratchDir dir_;
    // Initialised from dir_, so it must stay declared after it. This only names the file; nothing
    // is created yet.
    std::filesystem::path file_ = dir_.path() / "analytics.jsonl";
};

TEST_F(AnalyticsServiceTest, WritesOneJsonLinePerEvent) {
    platform::AnalyticsService service(file_);
    service.LogEvent("AD_BANNER", 1.5);
    service.LogEvent("Тутор завершен 0", 2.25);
    // The newline must be escaped in the file. Written raw, it would split this event over two
    // lines and the count below would be four.
    service.LogEvent("say \"hi\"\nback\\slash", 3.0);

    const auto lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string> names = {"AD_BANNER", "Тутор завершен 0",
                                            "say \"hi\"\nback\\slash"};
    const std::vector<double> times = {1.5, 2.25, 3.0};
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json line = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(line.at("event"), names[i]);
        EXPECT_DOUBLE_EQ(line.at("t").get<double>(), times[i]);
        const std::string stamp = line.at("time");
        EXPECT_TRUE(std::regex_match(stamp, iso)) << stamp;
        // Two minutes allow for a slow machine, yet still catch local time written as UTC in a
        // zone an hour or more away.
        EXPECT_LT(std::fabs(SecondsFromNow(stamp)), 120.0) << stamp;
    }
    // Looked up in the raw text because nlohmann::json sorts its keys when parsing, which hides
    // the written order. Sorted output would begin with event.
    EXPECT_EQ(lines[0].find("{\"time\":"), 0u) << "fields keep the order time, t, event";
    EXPECT_EQ(Names(service), names);
}

TEST_F(AnalyticsServiceTest, AppendsToAnEarlierRun) {
    // Each temporary service dies at the end of its statement, so the second one opens a file that
    // is already closed, as a later run would.
    platform::AnalyticsService(file_).LogEvent("FIRST", 1.0);
    platform::AnalyticsService(file_).LogEvent("SECOND", 1.0);

    const auto lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("event"), "FIRST");
    EXPECT_EQ(nlohmann::json::parse(lines[1]).at("event"), "SECOND");
}

TEST_F(AnalyticsServiceTest, BrokenUtf8StillGivesALine) {
    platform::AnalyticsService service(file_);
    // The byte C3 opens a two-byte UTF-8 sequence that never ends. nlohmann::json throws by
    // default when it dumps such text, so the service has to handle it to write a line.
    const std::string broken = "BAD_\xC3";
    service.LogEvent(broken, 1.0);

    const auto lines = ReadLines(file_);
    ASSERT_EQ(lines.size(), 1u);
    // Asks for some text, not for a particular replacement of the bad byte. The copy in memory
    // must keep the original bytes.
    EXPECT_FALSE(nlohmann::json::parse(lines[0]).at("event").get<std::string>().empty());
    EXPECT_EQ(Names(service), std::vector<std::string>{broken});
}

TEST_F(AnalyticsServiceTest, AnUnwritableFileKeepsEventsInMemory) {
    // The engine is here for its log, where the separately built service is expected to report the
    // failure.
    platform::Engine engine(QuietOptions());
    // A folder where the file should be cannot be opened for writing.
    std::filesystem::create_directories(file_);
    platform::AnalyticsService service(file_);

    EXPECT_NO_THROW(service.LogEvent("A", 1.0));
    EXPECT_NO_THROW(service.LogEvent("B", 2.0));

    EXPECT_EQ(Names(service), (std::vector<std::string>{"A", "B"}));
    int failureLines = 0;
    for (const std::string& line : engine.log().lines()) {
        failureLines += line.find("Analytics: cannot write") != std::string::npos ? 1 : 0;
    }
    // Two events fail to be written but one line is logged, so a long run with a bad path does not
    // flood the log.
    EXPECT_EQ(failureLines, 1);
}

TEST(AnalyticsServiceMemoryTest, AnEmptyPathKeepsEventsInMemory) {
    // The braces matter: with round brackets this line would declare a function instead of a
    // service.
    platform::AnalyticsService service{std::filesystem::path()};
    service.LogEvent("A", 0.0);
    EXPECT_EQ(Names(service), std::vector<std::string>{"A"});
}

}  // namespace

namespace {

// A long run keeps the recent events in memory, not all of them; the file keeps every one.
TEST(AnalyticsMemoryTest, OnlyTheRecentEventsStayInMemory) {
    platform::AnalyticsService service({});
    constexpr std::size_t kKept = platform::AnalyticsService::kKeptEvents;
    // Enough to pass the limit several times and end off a multiple of it. If kKept were 10, 57
    // events would be logged.
    const std::size_t logged = 5 * kKept + 7;
    for (std::size_t i = 0; i < logged; ++i) {
        service.LogEvent("E" + std::to_string(i), 0.0);
        // The size may float between kKept and twice that, which leaves room to drop old events in
        // batches. The lower bound grows with i at first, so nothing may vanish before kKept
        // events exist.
        ASSERT_LE(service.events().size(), 2 * kKept);
        ASSERT_GE(service.events().size(), std::min(i + 1, kKept));
    }
    EXPECT_EQ(service.events().back().name, "E" + std::to_string(logged - 1));
    const std::size_t held = service.events().size();
    // Shows that the loss is at the old end. With 57 logged and 17 held, the front must be E40 and
    // the back E56.
    EXPECT_EQ(service.events().front().name, "E" + std::to_string(logged - held));
}

}  // namespace
