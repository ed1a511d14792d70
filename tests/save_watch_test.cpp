// Writes that cannot be saved: the player is told once each time saving stops working, and
// they are tried again every few seconds.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/notices.h"
#include "platform/core/preferences.h"
#include "platform/core/save_watch.h"

namespace {

// Preferences whose saving can be made to fail; counts the retries.
class FailingPreferences final : public platform::Preferences {
public:
    // Reads give back the fallback and writes are dropped. The watch is judged only by the reason
    // it is given and the retries it makes.
    int GetInt(std::string_view, int fallback) const override { return fallback; }
    std::string GetString(std::string_view, std::string_view fallback) const override {
        return std::string(fallback);
    }
    bool HasKey(std::string_view) const override { return false; }
    void SetInt(std::string_view, int) override {}
    void SetString(std::string_view, std::string_view) override {}
    void DeleteKey(std::string_view) override {}
    const Values& All() const override { return values; }
    // An empty reason means that everything is saved; any other text means that saving is failing.
    std::string_view unsavedReason() const override { return reason; }
    void RetrySaving() override { ++retries; }

    Values values;
    std::string reason;
    int retries = 0;
};

TEST(SaveWatchTest, TellsThePlayerOnceAndRetriesEveryFewSeconds) {
    FailingPreferences prefs;
    platform::Notices notices;
    platform::SaveWatch watch;
    double now = 0.0;
    const auto run = [&](double seconds) {
        // Updates every half second, 20 times in 10 s. The time carries on from one run to the
        // next, so the watch never sees it go backwards.
        for (const double end = now + seconds; now < end; now += 0.5) {
            watch.Update(prefs, notices, now);
        }
    };
    run(10.0);
    EXPECT_TRUE(notices.all().empty()) << "nothing to tell while everything is saved";
    EXPECT_EQ(prefs.retries, 0);

    prefs.reason = "database or disk is full";
    run(10.0);
    ASSERT_EQ(notices.all().size(), 1u);
    EXPECT_EQ(notices.all()[0].text, platform::SaveWatch::kNotice);
    EXPECT_EQ(prefs.retries, 3) << "every " << platform::SaveWatch::kRetrySeconds << " s";

    // An empty reason ends the failure: the retries stop, and the next failure is announced again.
    prefs.reason.clear();
    run(10.0);
    EXPECT_EQ(prefs.retries, 3);
    prefs.reason = "database is locked";
    // Two updates fall into this second, yet only one new notice appears.
    run(1.0);
    EXPECT_EQ(notices.all().size(), 2u) << "saving stopped again";
}

}  // namespace
