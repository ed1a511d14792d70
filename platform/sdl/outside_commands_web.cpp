// The page's JavaScript hands the game commands through Module.greyhide.command (page_host.js);
// the window's loop takes them between frames, so none runs while a frame is under way or
// while the loop is suspended in a sleep.
#include <emscripten.h>

#include <sstream>
#include <string>

#include "platform/automation/script_runner.h"
#include "platform/sdl/outside_commands.h"

namespace platform {

namespace {

// The JavaScript is kept as written: the formatter would split its operators.
// clang-format off
// The first waiting command's length in UTF-8 bytes; -1 when none waits.
EM_JS(int, greyhide_page_next_length, (), {
    var line = Module["greyhide"]["_peek"]();
    return line === null ? -1 : lengthBytesUTF8(line);
});
// Moves the first waiting command into `buffer` (`size` bytes, its terminator included).
EM_JS(void, greyhide_page_take, (char* buffer, int size), {
    stringToUTF8(Module["greyhide"]["_take"](), buffer, size);
});
// The reply lines of the command taken first, and the reason it failed (null: carried out).
EM_JS(void, greyhide_page_answer, (const char* replies, const char* failure), {
    Module["greyhide"]["_answer"](UTF8ToString(replies), failure ? UTF8ToString(failure) : null);
});
EM_JS(void, greyhide_page_stop, (const char* reason), {
    Module["greyhide"]["_stop"](UTF8ToString(reason));
});
// clang-format on

class PageCommands final : public OutsideCommands {
public:
    PageCommands() = default;
    PageCommands(const PageCommands&) = delete;
    PageCommands& operator=(const PageCommands&) = delete;
    // Commands still waiting when the loop ends are refused, not left waiting for ever.
    ~PageCommands() override { greyhide_page_stop("the game has stopped"); }

    void Serve(ScriptRunner& runner) override {
        // A command that runs frames yields to the browser while it does, so more may arrive
        // meanwhile; they run in this same turn.
        for (int length = greyhide_page_next_length(); length >= 0;
             length = greyhide_page_next_length()) {
            std::string line(static_cast<std::size_t>(length), '\0');
            greyhide_page_take(line.data(), length + 1);
            std::ostringstream replies;
            const ScriptRunner::Error error = runner.RunCommand(line, replies);
            greyhide_page_answer(replies.str().c_str(), error ? error->c_str() : nullptr);
        }
    }
};

}  // namespace

std::unique_ptr<OutsideCommands> OutsideCommands::Open() {
    return std::make_unique<PageCommands>();
}

}  // namespace platform
