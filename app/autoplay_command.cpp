/*
 * Registers a script command that plays a range of levels and replies with totals. The handler
 * checks the range, lets RunAutoplay write its per-level lines into a string, then counts those
 * lines as JSON. Failures go back as an error text, success as nullopt after the reply.
 */
#include "app/autoplay_command.h"

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "autoplay/auto_player.h"
#include "platform/automation/script_runner.h"
#include "state/variables.h"

namespace {

// "A-B" with 0 <= A <= B < LevelsMax; false otherwise.
bool ReadLevels(std::string_view text, int& first, int& last) {
    // Splits at the first dash: "3-7" gives 3 and 7, while "-1-4" leaves an empty first part and
    // is refused.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    const auto number = [](std::string_view digits, int& value) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole part must be digits that fit an int: "7x" stops at the x and fails.
        return !digits.empty() && error == std::errc{} && end == digits.data() + digits.size();
    };
    // from_chars accepts a minus sign, so "3--1" reads as 3 and -1 and is refused only by first <=
    // last.
    return number(text.substr(0, dash), first) && number(text.substr(dash + 1), last) &&
           first >= 0 && first <= last && last < Variables::LevelsMax;
}

}  // namespace

void RegisterAutoplayCommand(platform::ScriptRunner& runner) {
    runner.AddCommand(
        "autoplay",
        [](platform::ScriptRunner& run,
           const platform::ScriptRunner::Args& args) -> platform::ScriptRunner::Error {
            int first = 0;
            int last = 0;
            if (args.size() != 1 || !ReadLevels(args[0], first, last)) {
                return "usage: autoplay A-B (levels 0 to " +
                       std::to_string(Variables::LevelsMax - 1) + ")";
            }
            std::ostringstream lines;
            // Turns the step into a rate: 0.02 seconds a frame becomes 50 frames a second.
            const int code = RunAutoplay(run.engine(), run.driver(), 1.0 / run.frameSeconds(),
                                         first, last, lines);
            int won = 0;
            int played = 0;
            std::istringstream in(lines.str());
            for (std::string line; std::getline(in, line);) {
                // Without exceptions, a line that is not JSON becomes a discarded value, which is
                // no object and so adds to neither count. The is_object test also guards value(),
                // which throws on other types.
                const nlohmann::json level = nlohmann::json::parse(line, nullptr, false);
                played += level.is_object() ? 1 : 0;
                won += level.is_object() && level.value("won", false) ? 1 : 0;
            }
            if (code != 0) {
                return "autoplay: a level did not end within its time limit";
            }
            run.Reply(nlohmann::json{{"levels", played}, {"won", won}}.dump());
            return std::nullopt;
        });
}
