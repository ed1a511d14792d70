#pragma once
// Drives the engine from an automation script: one command a line, each reply line flushed at
// once, so another program can play the game through a pipe and wait for every answer.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class FrameDriver;

class ScriptRunner {
public:
    // The words after a command's name.
    class Args {
    public:
        Args(std::string_view text, std::vector<std::string_view> words)
            : text_(text), words_(std::move(words)) {}

        std::size_t size() const { return words_.size(); }
        std::string_view operator[](std::size_t index) const { return words_[index]; }
        // The text from word `index` to the end of the line, inner spaces kept, so that a final
        // text value may hold spaces; empty past the last word.
        std::string_view RestFrom(std::size_t index) const;

    private:
        std::string_view text_;
        std::vector<std::string_view> words_;
    };

    // Nothing when the command was carried out, else the reason it could not be.
    using Error = std::optional<std::string>;
    using CommandHandler = std::function<Error(ScriptRunner& runner, const Args& args)>;

    struct Result {
        bool ok = true;
        int line = 0;         // the line that failed
        std::string message;  // "script line 7: ..."
    };

    // A longer line stops the script: a stream without line breaks must not fill the memory.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // The longest `wait` or `frames` in simulated seconds: a day.
    static constexpr double kMaxWaitSeconds = 24.0 * 60.0 * 60.0;

    ScriptRunner(Engine& engine, FrameDriver& driver, double fps);

    // Adds a command, or replaces one: modules that come later (UI toolkit, ads, SDL host) put
    // their own `press`, `drag`, `swipe`, `ads` and `screenshot` here.
    void AddCommand(std::string name, CommandHandler handler);

    // Runs every line of `in` until its end, the first command that fails, or the game quits.
    Result Run(std::istream& in, std::ostream& out);
    // Runs one line as a script would (a blank or comment line does nothing, replies nothing),
    // its replies written to `out`: for a caller that hands in commands one at a time. Nothing
    // when it was carried out, else the reason, without a line number. Text with a line break
    // inside is refused: it would be several commands.
    Error RunCommand(std::string_view line, std::ostream& out);

    // For command handlers.
    Engine& engine() const { return engine_; }
    // The host the script drives, for a command that runs frames its own way.
    FrameDriver& driver() const { return driver_; }
    double frameSeconds() const { return frameSeconds_; }
    // Runs `count` frames of the fixed frame time; stops early once the game asks to quit.
    void RunFrames(int count);
    // Writes one reply line and flushes it. A command that writes none replies "ok".
    void Reply(std::string_view line);

private:
    Error RunLine(std::string_view line);
    void AddBuiltInCommands();

    Engine& engine_;
    FrameDriver& driver_;
    double frameSeconds_;
    std::map<std::string, CommandHandler, std::less<>> commands_;
    std::ostream* out_ = nullptr;
    bool replied_ = false;
};

}  // namespace platform
