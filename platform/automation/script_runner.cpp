/*
 * Runs a text script against the engine, one command a line. Run and RunCommand set the output
 * stream and pass each line to RunLine, which cuts the comment, splits the words and calls the
 * handler registered under the first one. A handler returns nullopt on success or the reason it
 * failed, and a successful command that printed nothing itself is answered with "ok". Frames are
 * stepped only through RunFrames, so most commands act on the game as it stands between two
 * frames.
 */
#include "platform/automation/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/automation/command_line.h"
#include "platform/automation/frame_driver.h"
#include "platform/automation/object_path.h"
#include "platform/core/desktop_input.h"
#include "platform/core/engine.h"

namespace platform {

namespace {

using Args = ScriptRunner::Args;
using Error = ScriptRunner::Error;

// The '\r' lets a script with Windows line breaks read like any other.
constexpr std::string_view kSpaces = " \t\r\n";

bool IsSpace(char c) {
    return kSpaces.find(c) != std::string_view::npos;
}

// A '#' at the start of the line or after a space starts a comment; one inside a word does not.
std::string_view StripComment(std::string_view line) {
    // In "call A.B x#1 # note" the first '#' follows a letter and stays; the second follows a
    // space and cuts the line there.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Returns a view into `text`, not a copy; blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// There is no quoting: a run of spaces always ends a word. Each word is a view into `text`, and
// Args::RestFrom depends on that to find its place in the line.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(kSpaces, pos)) != std::string_view::npos) {
        // The last word has no space after it, so find_first_of gives npos and min brings that
        // back to the end of the text.
        const auto end = std::min(text.find_first_of(kSpaces, pos), text.size());
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

std::string Quoted(std::string_view text) {
    // Built by appending: GCC 12 at -O3 warns falsely on "'" + std::string(text).
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

// The whole text has to be the number: "5x", "+5" and values outside int fail.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// strtod needs a terminated string, which a view does not promise, hence the copy. isfinite turns
// down "inf", "nan" and overflows such as "1e999". `out` is written even on failure, so callers
// must test the result first.
bool ParseNumber(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ParseSeconds(std::string_view text, double& out) {
    return ParseNumber(text, out) && out >= 0.0;
}

Error WantArgs(std::string_view usage, const Args& args, std::size_t count) {
    if (args.size() != count) {
        return "usage: " + std::string(usage);
    }
    return std::nullopt;
}

// Text enters repaired, but a dump must print whatever slipped through: invalid UTF-8 as U+FFFD.
std::string Printed(const nlohmann::json& value) {
    // An indent of -1 keeps the JSON on one line, so a reply stays one line of output.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json DumpState(Engine& engine) {
    const Clock& clock = engine.clock();
    nlohmann::json state;
    state["screen"] = engine.screens().currentName();
    state["frame"] = clock.frameCount();
    state["time"] = clock.time();
    state["realTime"] = clock.realtimeSinceStartup();
    state["timeScale"] = clock.timeScale();
    state["lang"] = engine.device().language();
    state["network"] = engine.device().networkReachable();
    engine.variables().WriteJson(state["vars"]);
    nlohmann::json& prefs = state["prefs"] = nlohmann::json::object();
    for (const auto& [key, value] : engine.settings().All()) {
        // Writes the type the stored value holds, so a number stays a JSON number and a string
        // stays a string.
        std::visit([&prefs, &name = key](const auto& v) { prefs[name] = v; }, value);
    }
    nlohmann::json& analytics = state["analytics"] = nlohmann::json::array();
    for (const AnalyticsSink::Event& event : engine.analytics().events()) {
        analytics.push_back(event.name);
    }
    state["opened"] = engine.device().openedUrls();
    nlohmann::json& toasts = state["toasts"] = nlohmann::json::array();
    for (const Notices::Notice& notice : engine.notices().all()) {
        toasts.push_back(notice.text);
    }
    state["log"] = engine.log().lines();
    return state;
}

// Works on inactive objects as well; the two active fields tell whether the object itself or one
// of its parents is switched off.
nlohmann::json InspectObject(const Object& object) {
    nlohmann::json out;
    out["name"] = object.name();
    out["tag"] = object.tag();
    out["activeSelf"] = object.activeSelf();
    out["activeInHierarchy"] = object.activeInHierarchy();
    nlohmann::json& classes = out["components"] = nlohmann::json::array();
    for (const auto& component : object.components()) {
        if (component->isDestroyed()) {
            continue;
        }
        // A component without a class name is left out of the list, but its Inspect below still
        // runs.
        if (const std::string& name = component->Handlers().className(); !name.empty()) {
            classes.push_back(name);
        }
        component->Inspect(out);
    }
    return out;
}

// Gives the wording for Call's "takes ..., not ..." message. The return after the switch serves a
// value outside the listed kinds.
std::string_view KindName(HandlerArgKind kind) {
    switch (kind) {
        case HandlerArgKind::None:
            return "no argument";
        case HandlerArgKind::Int:
            return "a whole number";
        case HandlerArgKind::Bool:
            return "true or false";
        case HandlerArgKind::Float:
            return "a number";
        case HandlerArgKind::String:
            return "a text";
    }
    return "an argument";
}

// Beyond a day of simulated time a wait is a mistake, not a test: it would run for hours.
Error WithinADay(ScriptRunner& runner, std::string_view command, std::string_view asked,
                 double frames) {
    // The 1e-9 keeps a wait of exactly one day from being refused through rounding. The limit also
    // keeps counts within int: a day at 1000 fps is 86400000 frames.
    if (frames * runner.frameSeconds() > ScriptRunner::kMaxWaitSeconds + 1e-9) {
        return std::string(command) + ": " + Quoted(asked) +
               " is more than a day of simulated time (86400 s)";
    }
    return std::nullopt;
}

// A count of 0 is accepted and steps nothing.
Error Frames(ScriptRunner& runner, const Args& args) {
    int count = 0;
    if (args.size() != 1 || !ParseInt(args[0], count) || count < 0) {
        return "usage: frames N (N a whole number, 0 or more)";
    }
    if (auto error = WithinADay(runner, "frames", args[0], count)) {
        return error;
    }
    runner.RunFrames(count);
    return std::nullopt;
}

// Rounds up to whole frames: at 60 fps, 0.04 s is 2.4 frames and runs 3. For "wait 0" the ceiling
// of -0.000001 is 0, so no frame runs.
Error Wait(ScriptRunner& runner, const Args& args) {
    double seconds = 0.0;
    if (args.size() != 1 || !ParseSeconds(args[0], seconds)) {
        return "usage: wait S (S seconds, 0 or more)";
    }
    // The small allowance keeps 0.1 s at 60 fps at 6 frames despite rounding.
    const double frames = std::ceil(seconds / runner.frameSeconds() - 1e-6);
    // Has to come before the cast below, because converting a double too large for int is
    // undefined behaviour.
    if (auto error = WithinADay(runner, "wait", args[0], frames)) {
        return error;
    }
    runner.RunFrames(static_cast<int>(frames));
    return std::nullopt;
}

// Resolves in steps, each with its own message: the component by class name, the handler by method
// name, then the argument by the kind the handler declares. The handler is called only after all
// three succeed.
Error Call(ScriptRunner& runner, const Args& args) {
    if (args.size() < 1) {
        return "usage: call Class.Method [ARG]";
    }
    const std::string_view target = args[0];
    const auto dot = target.find('.');
    // Refuses "Foo", ".Bar" and "Foo.", so neither name below is empty.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size()) {
        return "call: " + Quoted(target) + " is not Class.Method";
    }
    const std::string_view className = target.substr(0, dot);
    const std::string_view method = target.substr(dot + 1);
    Component* component = runner.engine().FindHandlerComponent(className);
    if (component == nullptr) {
        return "call: no component " + std::string(className) + " in the running game";
    }
    const HandlerTable& table = component->Handlers();
    const HandlerEntry* entry = table.Find(method);
    if (entry == nullptr) {
        return "call: " + std::string(className) + " has no handler " + std::string(method);
    }
    // Takes the rest of the line, so a text argument may hold spaces. With no argument it is
    // empty, and ParseArg decides whether the handler's kind accepts that.
    const std::string_view argText = args.RestFrom(1);
    const auto arg = HandlerTable::ParseArg(entry->argKind, argText);
    if (!arg) {
        return "call: " + std::string(target) + " takes " + std::string(KindName(entry->argKind)) +
               ", not " + Quoted(argText);
    }
    table.Call(*component, method, *arg);
    return std::nullopt;
}

// Only "back" steps a frame by itself. The other keys are just handed to DesktopInput, so a script
// has to step frames afterwards for the game to run on.
Error Key(ScriptRunner& runner, const Args& args) {
    static constexpr std::pair<std::string_view, InputKey> kKeys[] = {{"left", InputKey::Left},
                                                                      {"right", InputKey::Right},
                                                                      {"a", InputKey::A},
                                                                      {"d", InputKey::D},
                                                                      {"p", InputKey::P}};
    if (args.size() == 1 && args[0] == "back") {
        // The back key counts for the frame in which it was pressed.
        runner.engine().device().PressBackKey();
        runner.RunFrames(1);
        return std::nullopt;
    }
    if (args.size() == 1) {
        for (const auto& [name, key] : kKeys) {
            if (args[0] == name) {
                runner.engine().Module<DesktopInput>().PressKey(key);
                return std::nullopt;
            }
        }
    }
    return "usage: key back|left|right|a|d|p";
}

// Accepts fractions and negative numbers; the only check is that the number is finite.
Error Wheel(ScriptRunner& runner, const Args& args) {
    double notches = 0.0;
    if (args.size() != 1 || !ParseNumber(args[0], notches)) {
        return "usage: wheel N (notches, positive up)";
    }
    runner.engine().Module<DesktopInput>().TurnWheel(static_cast<float>(notches));
    return std::nullopt;
}

Error Pad(ScriptRunner& runner, const Args& args) {
    DesktopInput& input = runner.engine().Module<DesktopInput>();
    double position = 0.0;
    if (args.size() == 1 && args[0] == "start") {
        input.PressKey(InputKey::PadStart);
        return std::nullopt;
    }
    // The range is tested after ParseNumber in the same chain, so the initial 0.0 is never taken
    // for a typed value. Both 0 and 1 are allowed.
    if (args.size() == 2 && args[0] == "axis" && ParseNumber(args[1], position) &&
        position >= 0.0 && position <= 1.0) {
        input.MovePadAxis(static_cast<float>(position));
        return std::nullopt;
    }
    return "usage: pad start | pad axis V (V from 0 to 1)";
}

Error App(ScriptRunner& runner, const Args& args) {
    if (args.size() != 1 || (args[0] != "pause" && args[0] != "resume")) {
        return "usage: app pause | app resume";
    }
    // The check above leaves just two words, so anything other than "pause" here is "resume".
    runner.engine().NotifyApplicationPause(args[0] == "pause");
    return std::nullopt;
}

// In this and the other `set` handlers args[0] is the subject itself, so the value starts at
// args[1].
Error SetNetwork(Engine& engine, const Args& args) {
    if (args.size() != 2 || (args[1] != "on" && args[1] != "off")) {
        return "usage: set network on|off";
    }
    engine.device().SetNetworkReachable(args[1] == "on");
    return std::nullopt;
}

Error SetLang(Engine& engine, const Args& args) {
    if (args.size() != 2 || !CommandLine::IsLanguageCode(args[1])) {
        return "usage: set lang L (a locale such as en, ru, pt-BR or zh_TW)";
    }
    engine.device().SetLanguage(args[1]);
    return std::nullopt;
}

Error SetVar(Engine& engine, const Args& args) {
    if (args.size() < 3) {
        return "usage: set var NAME V";
    }
    const std::string_view name = args[1];
    const std::string_view value = args.RestFrom(2);
    // Asked before Set so that an unknown name and a refused value get different messages.
    if (!engine.variables().Has(name)) {
        return "set var: no variable " + std::string(name);
    }
    if (!engine.variables().Set(name, value)) {
        return "set var: " + std::string(name) + " is read-only or does not take " + Quoted(value);
    }
    return std::nullopt;
}

// The two types count words differently: a string takes the rest of the line, so "set pref KEY
// string" stores an empty text, while an int needs exactly one word after the type.
Error SetPref(Engine& engine, const Args& args) {
    if (args.size() < 3 || (args[2] != "int" && args[2] != "string")) {
        return "usage: set pref KEY int|string V";
    }
    const std::string_view key = args[1];
    Preferences& prefs = engine.settings();
    if (args[2] == "string") {
        prefs.SetString(key, args.RestFrom(3));
    } else {
        int value = 0;
        if (args.size() != 4 || !ParseInt(args[3], value)) {
            return "set pref: " + std::string(key) + " int wants a whole number, not " +
                   Quoted(args.RestFrom(3));
        }
        prefs.SetInt(key, value);
    }
    // A write the store only keeps in memory is not acknowledged.
    if (const std::string_view reason = prefs.unsavedReason(); !reason.empty()) {
        return "set pref: " + std::string(key) + " is not saved: " + std::string(reason);
    }
    return std::nullopt;
}

// Passes the arguments on whole, subject included. An unknown subject falls through to the usage
// line, as does a bare "set".
Error Set(ScriptRunner& runner, const Args& args) {
    using SetHandler = Error (*)(Engine&, const Args&);
    static constexpr std::pair<std::string_view, SetHandler> kSubjects[] = {
        {"network", SetNetwork}, {"lang", SetLang}, {"var", SetVar}, {"pref", SetPref}};
    if (args.size() > 0) {
        for (const auto& [subject, handler] : kSubjects) {
            if (args[0] == subject) {
                return handler(runner.engine(), args);
            }
        }
    }
    return "usage: set network|lang|var|pref ...";
}

Error Load(ScriptRunner& runner, const Args& args) {
    if (auto error = WantArgs("load NAME", args, 1)) {
        return error;
    }
    if (!runner.engine().LoadScreen(args[0])) {
        return "load: no screen named " + std::string(args[0]);
    }
    // Nothing of the game runs between commands, so the screen left behind can go now.
    runner.engine().CollectDestroyed();
    return std::nullopt;
}

Error Dump(ScriptRunner& runner, const Args& args) {
    if (auto error = WantArgs("dump", args, 0)) {
        return error;
    }
    // Reply marks the command as answered, so RunLine adds no "ok" after the JSON.
    runner.Reply(Printed(DumpState(runner.engine())));
    return std::nullopt;
}

Error Inspect(ScriptRunner& runner, const Args& args) {
    if (auto error = WantArgs("inspect NAME|PATH", args, 1)) {
        return error;
    }
    // An object that is not on screen can be inspected too, since FindByPath falls back to
    // inactive ones.
    const Object* object = FindByPath(runner.engine(), args[0]);
    if (object == nullptr) {
        return "inspect: no object named " + std::string(args[0]);
    }
    runner.Reply(Printed(InspectObject(*object)));
    return std::nullopt;
}

// End means no text was left to read. After TooLong the rest of the line is still in the stream,
// so a caller that read on would take it for a new line; Run stops instead.
enum class LineRead { Line, End, TooLong };

// One line without its break, like std::getline, but never more than kMaxLineBytes of it.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading from the buffer directly bypasses the stream's own state, so the state is checked
    // here first and eofbit is set by hand below.
    std::streambuf* const buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr) {
        return LineRead::End;
    }
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a break still counts as a line; the eofbit just set makes the
            // next call return End.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        // Tested after the line break and before the append, so a line of exactly kMaxLineBytes
        // passes and the first byte beyond it does not.
        if (line.size() == ScriptRunner::kMaxLineBytes) {
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
}

std::string TooLongReason() {
    return "longer than " + std::to_string(ScriptRunner::kMaxLineBytes) + " bytes";
}

// Stands in for a command whose module is not in this build.
ScriptRunner::CommandHandler Missing(std::string reason) {
    // The handler owns its reason and ignores its arguments, so the command fails the same way
    // however it is written.
    return [reason = std::move(reason)](ScriptRunner&, const Args&) -> Error { return reason; };
}

}  // namespace

// Finds the offset by subtracting pointers, which is valid only while the words are views into
// text_. For "set var NAME a  b", RestFrom(2) gives "a  b" with both spaces kept. An index past
// the last word gives an empty view.
std::string_view ScriptRunner::Args::RestFrom(std::size_t index) const {
    if (index >= words_.size()) {
        return {};
    }
    return text_.substr(static_cast<std::size_t>(words_[index].data() - text_.data()));
}

// `fps` must be above 0. The frame length is fixed for the runner's life, for example 1/60 s at 60
// fps.
ScriptRunner::ScriptRunner(Engine& engine, FrameDriver& driver, double fps)
    : engine_(engine), driver_(driver), frameSeconds_(1.0 / fps) {
    AddBuiltInCommands();
}

void ScriptRunner::AddBuiltInCommands() {
    AddCommand("frames", Frames);
    AddCommand("wait", Wait);
    AddCommand("call", Call);
    AddCommand("key", Key);
    AddCommand("wheel", Wheel);
    AddCommand("pad", Pad);
    AddCommand("app", App);
    AddCommand("set", Set);
    AddCommand("load", Load);
    AddCommand("dump", Dump);
    AddCommand("inspect", Inspect);
    // These placeholders make a known command fail with its reason instead of "unknown command".
    // Registering a handler under the same name later replaces them.
    AddCommand("press", Missing("press: this runner was made without the UI commands"));
    AddCommand("drag", Missing("drag: this runner was made without the UI commands"));
    AddCommand("swipe", Missing("swipe: this runner was made without the UI commands"));
    AddCommand("ads", Missing("ads: this runner was made without the ad commands"));
    AddCommand("screenshot", Missing("screenshot: nothing is drawn without the SDL host"));
}

// Assigns over an entry that is already there, so the last registration of a name wins.
void ScriptRunner::AddCommand(std::string name, CommandHandler handler) {
    commands_[std::move(name)] = std::move(handler);
}

// Stops at the first error, at the end of the input or once the game has quit. Blank and comment
// lines are counted too, so the number in the message matches the line in the script.
ScriptRunner::Result ScriptRunner::Run(std::istream& in, std::ostream& out) {
    out_ = &out;
    Result result;
    std::string line;
    for (int number = 1; !engine_.device().quitRequested(); ++number) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) {
            break;
        }
        Error error = read == LineRead::TooLong ? TooLongReason() : RunLine(line);
        if (error) {
            result = {false, number, "script line " + std::to_string(number) + ": " + *error};
            break;
        }
    }
    // The stream belongs to the caller, so the pointer is dropped before returning; Reply prints
    // nothing while it is null.
    out_ = nullptr;
    return result;
}

ScriptRunner::Error ScriptRunner::RunCommand(std::string_view line, std::ostream& out) {
    if (line.size() > kMaxLineBytes) {
        return TooLongReason();
    }
    // Run ends quietly after a quit, but a single command that can no longer be carried out is
    // reported as an error.
    if (engine_.device().quitRequested()) {
        return "the game has quit";
    }
    // Trimming first allows a line break at the end. One in the middle would count as a space and
    // turn a second command into arguments of the first.
    if (Trim(line).find_first_of("\r\n") != std::string_view::npos) {
        return "one command at a time: the text holds a line break";
    }
    out_ = &out;
    Error error = RunLine(line);
    out_ = nullptr;
    return error;
}

// The words and Args are views into `line`, so it must stay unchanged until the handler returns.
ScriptRunner::Error ScriptRunner::RunLine(std::string_view line) {
    const std::string_view text = Trim(StripComment(line));
    if (text.empty()) {
        // A blank or comment line succeeds without any reply, not even "ok".
        return std::nullopt;
    }
    std::vector<std::string_view> words = SplitWords(text);
    const auto command = commands_.find(words.front());
    if (command == commands_.end()) {
        return "unknown command " + Quoted(words.front());
    }
    // Drops the command's own name, so args[0] in a handler is the first argument.
    words.erase(words.begin());
    // Cleared before each command, or a reply from an earlier one would suppress this one's "ok".
    replied_ = false;
    if (auto error = command->second(*this, Args(text, std::move(words)))) {
        return error;
    }
    if (!replied_) {
        Reply("ok");
    }
    return std::nullopt;
}

// Checks for a quit before each frame, so fewer than `count` frames may run. Each frame gets the
// same fixed step rather than measured time.
void ScriptRunner::RunFrames(int count) {
    for (int i = 0; i < count && !engine_.device().quitRequested(); ++i) {
        driver_.StepFrame(frameSeconds_);
    }
}

// The flush lets a program reading the output through a pipe see each reply before the next
// command runs.
void ScriptRunner::Reply(std::string_view line) {
    replied_ = true;
    if (out_ != nullptr) {
        *out_ << line << '\n' << std::flush;
    }
}

}  // namespace platform
