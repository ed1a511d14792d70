// Found by fuzzing the automation scripts: a stored string that is not valid UTF-8 made every
// later `dump` throw out of the JSON writer and end the game. What dump and inspect print is
// always valid JSON, bad bytes replaced.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/script_runner.h"
#include "platform/core/engine.h"
#include "platform/headless/headless_host.h"
#include "tests/test_engine.h"

namespace {

TEST(DumpInvalidText, AStoredStringOfBadBytesStillDumps) {
    platform::Engine engine(QuietOptions());
    platform::HeadlessHost host(engine);
    platform::ScriptRunner runner(engine, host, 30.0);
    const std::string badKey =
        "Persono\xc6\xa1\xff"
        "dAdsCheck";
    std::istringstream script("set pref " + badKey + " string r\xcc\x8c\xcc\n" + "dump\n");
    std::ostringstream out;

    const platform::ScriptRunner::Result result = runner.Run(script, out);

    ASSERT_TRUE(result.ok) << result.message;
    std::string line;
    std::istringstream replies(out.str());
    std::getline(replies, line);
    EXPECT_EQ(line, "ok");
    std::getline(replies, line);
    const nlohmann::json state = nlohmann::json::parse(line);  // throws on invalid text
    EXPECT_EQ(state["prefs"].size(), 1u);
}

}  // namespace
