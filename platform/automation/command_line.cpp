/*
 * Turns the argument list into LaunchOptions by looking each argument up in one table of flags and
 * handing its value to that flag's setter. A setter checks the text before it writes to the
 * options; when the text does not fit it returns a reason, which Parse passes on through `error`
 * as it gives up the whole parse. Arguments are taken left to right, so a repeated flag overwrites
 * its earlier value, while each --set adds one more entry. The help text is written apart from the
 * table, so a new flag has to be entered in both.
 */
#include "platform/automation/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/core/device.h"

namespace platform {

namespace {

// Applies a flag's value; returns the reason when the value does not fit.
using ValueSetter = std::function<std::optional<std::string>(LaunchOptions&, const std::string&)>;

// `name` holds the leading dashes, since FindFlag compares it with the argument as typed. With
// `takesValue` false, Parse refuses "--flag=x" and calls `apply` with an empty string.
struct Flag {
    std::string_view name;
    bool takesValue;
    ValueSetter apply;
};

// Succeeds only when the number fills the whole text, so "12x", " 12" and "+12" fail. A value too
// large for Int comes back from from_chars as an error, not wrapped round.
template <class Int>
bool ParseWhole(std::string_view text, Int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::optional<std::string> SetFps(LaunchOptions& options, const std::string& text) {
    char* end = nullptr;
    const double fps = std::strtod(text.c_str(), &end);
    // The end pointer catches trailing text such as "60fps". NaN compares false with both limits,
    // so isfinite is what keeps it out; a rate of 0 must not pass because ScriptRunner divides by
    // the rate.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(fps) || fps <= 0.0 ||
        fps > CommandLine::kMaxFps) {
        return "--fps wants a frame rate above 0 and at most 1000, not '" + text + "'";
    }
    options.fps = fps;
    return std::nullopt;
}

// The 32-bit type does the range check: 4294967295 parses, 4294967296 overflows, and "-1" fails
// because from_chars reads no minus sign for an unsigned type.
std::optional<std::string> SetSeed(LaunchOptions& options, const std::string& text) {
    std::uint32_t seed = 0;
    if (!ParseWhole(text, seed)) {
        return "--seed wants a whole number from 0 to 4294967295, not '" + text + "'";
    }
    options.seed = seed;
    return std::nullopt;
}

std::optional<std::string> SetLanguage(LaunchOptions& options, const std::string& text) {
    if (!CommandLine::IsLanguageCode(text)) {
        return "--lang wants a locale such as en, ru, pt-BR or zh_TW, not '" + text + "'";
    }
    // The text is kept as typed, not in the form the parser made of it.
    options.language = text;
    return std::nullopt;
}

// Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". An empty key is
// refused, but "a=" is taken as an empty value.
std::optional<std::string> AddSetting(LaunchOptions& options, const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return "--set wants key=value, not '" + text + "'";
    }
    LaunchOptions::SettingOverride setting{text.substr(0, equals), text.substr(equals + 1)};
    // Only the network setting has its value checked here; other keys are passed on unchecked.
    if (setting.key == "network" && setting.value != "on" && setting.value != "off") {
        return "--set network wants on or off, not '" + setting.value + "'";
    }
    options.settings.push_back(std::move(setting));
    return std::nullopt;
}

// Splits at the first dash: "3-7" gives 3 and 7, and "5-5" is a single level. "-3-7" fails because
// the part before its first dash is empty. The npos test has to come first: npos + 1 wraps to 0,
// so a plain "5" would otherwise be read as both ends of the range.
std::optional<std::string> SetLevels(LaunchOptions& options, const std::string& text) {
    const auto dash = text.find('-');
    LaunchOptions::LevelRange range;
    if (dash == std::string::npos ||
        !ParseWhole(std::string_view(text).substr(0, dash), range.first) ||
        !ParseWhole(std::string_view(text).substr(dash + 1), range.last) || range.first < 0 ||
        range.last < range.first) {
        return "--levels wants a range A-B of level numbers with A <= B, not '" + text + "'";
    }
    options.levels = range;
    return std::nullopt;
}

// Wraps a plain assignment with a check for empty text, which "--screen=" would give. The setter
// keeps `flag` as a view, so it must be a string literal or something else that outlives the
// table.
ValueSetter NonEmpty(std::string_view flag, std::function<void(LaunchOptions&, std::string)> set) {
    return [flag, set = std::move(set)](LaunchOptions& options,
                                        const std::string& text) -> std::optional<std::string> {
        if (text.empty()) {
            return std::string(flag) + " wants a value";
        }
        set(options, text);
        return std::nullopt;
    };
}

// The pointer to member lets one lambda body serve every on/off flag. It only sets true, so giving
// a switch twice changes nothing.
ValueSetter Switch(bool LaunchOptions::*member) {
    return [member](LaunchOptions& options, const std::string&) -> std::optional<std::string> {
        options.*member = true;
        return std::nullopt;
    };
}

// Built on the first call and kept until the program ends, so the pointers FindFlag hands out stay
// valid.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", false, Switch(&LaunchOptions::headless)},
        {"--data-dir", true,
         NonEmpty("--data-dir", [](LaunchOptions& o, std::string v) { o.dataDir = v; })},
        {"--lang", true, SetLanguage},
        {"--seed", true, SetSeed},
        {"--fps", true, SetFps},
        {"--set", true, AddSetting},
        {"--screen", true,
         NonEmpty("--screen", [](LaunchOptions& o, std::string v) { o.screen = std::move(v); })},
        {"--script", true,
         NonEmpty("--script", [](LaunchOptions& o, std::string v) { o.script = std::move(v); })},
        {"--autoplay", false, Switch(&LaunchOptions::autoplay)},
        {"--levels", true, SetLevels},
        {"--verbose", false, Switch(&LaunchOptions::verbose)},
        {"--help", false, Switch(&LaunchOptions::help)},
        {"--version", false, Switch(&LaunchOptions::version)},
    };
    return flags;
}

// Matches the full name only, with no shortened forms; nullptr when the table has no such flag.
const Flag* FindFlag(std::string_view name) {
    const auto& flags = Flags();
    const auto it =
        std::find_if(flags.begin(), flags.end(), [name](const Flag& f) { return f.name == name; });
    return it == flags.end() ? nullptr : &*it;
}

}  // namespace

// Takes a value in either form: "--fps=30" and "--fps 30" come to the same.
std::optional<LaunchOptions> CommandLine::Parse(std::span<const std::string> args,
                                                std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto equals = arg.find('=');
        // Without an '=' the count is npos, and substr then takes the whole argument.
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const Flag* flag = arg.starts_with("--") ? FindFlag(name) : nullptr;
        if (flag == nullptr) {
            error = arg.starts_with("-") ? "unknown option '" + arg + "'"
                                         : "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!flag->takesValue) {
                error = std::string(flag->name) + " takes no value";
                return std::nullopt;
            }
            // Only the first '=' separates the flag from its value, so "--set=a=b" passes "a=b" to
            // AddSetting.
            value = arg.substr(equals + 1);
        } else if (flag->takesValue) {
            if (i + 1 == args.size()) {
                error = std::string(flag->name) + " wants a value";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like, which is what lets "--script -" name
            // standard input. The step of `i` keeps the loop from reading it again as a flag.
            value = args[++i];
        }
        if (auto reason = flag->apply(options, value)) {
            error = std::move(*reason);
            return std::nullopt;
        }
    }
    // --help and --version are only marked in the options, so a bad argument after them still
    // fails the parse.
    return options;
}

// The defaults and limits here are typed by hand; the 60 frames per second, for one, repeats
// LaunchOptions::fps and must change with it.
std::string CommandLine::Usage() {
    return "Usage: greyhide [options]\n"
           "\n"
           "Greyhide: match the grey of the field to an enemy's to hide it before it reaches\n"
           "the hero. Without options it opens its window and plays.\n"
           "\n"
           "  --headless          run without a window (the automation host)\n"
           "  --data-dir D        keep progress, analytics and the log in D\n"
           "                      (default: $GREYHIDE_DATA_DIR, else $XDG_DATA_HOME/greyhide,\n"
           "                      else ~/.local/share/greyhide)\n"
           "  --lang L            device locale, such as en, ru or zh_TW (default: the OS locale)\n"
           "  --seed N            seed of the random source (default: from the clock)\n"
           "  --fps F             simulated frames per second (default: 60)\n"
           "  --set key=value     override a configuration setting; may be repeated\n"
           "                      (window.width=W, window.height=H: the window's size;\n"
           "                      network=off makes the network unreachable)\n"
           "  --screen NAME       start on screen NAME instead of screen 0\n"
           "  --script FILE|-     run the automation script in FILE, or from standard input\n"
           "  --autoplay          let the built-in player drive the game\n"
           "  --levels A-B        the levels the built-in player plays\n"
           "  --verbose           write the log to standard error too, not only to log.txt\n"
           "  --help              print this help and exit\n"
           "  --version           print the version and exit\n"
           "\n"
           "Controls: drag the grey bar, or the mouse wheel, Left/Right (A/D), a gamepad's\n"
           "trigger or left stick, to set the grey. In menus, the arrow keys, Tab or the pad\n"
           "move the focus; Enter, Space or pad A press; Page Up/Down scroll a long text;\n"
           "Escape or pad B is the back key (on the start screen it quits at once). P or pad\n"
           "Start pauses and resumes a level; F11 toggles fullscreen.\n"
           "\n"
           "Progress (prefs.sqlite3, with the window's size and place) and the log (log.txt)\n"
           "are kept in the data dir; man greyhide tells the rest.\n"
           "\n"
           "Exit codes: 0 done, 1 the data dir or the game could not start,\n"
           "2 a bad command line or a script command that could not be carried out,\n"
           "3 no display to open a window on.\n";
}

// Shared by --lang and the script's `set lang`, so both take the same locales.
bool CommandLine::IsLanguageCode(std::string_view text) {
    return Device::ParseLocale(text).has_value();
}

}  // namespace platform
