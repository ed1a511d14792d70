// The command line: arguments are the input split at NUL bytes.

#include <string>
#include <vector>

#include "platform/automation/command_line.h"
#include "tests/fuzz/fuzz_engine.h"

// Cuts the input at each NUL and hands the pieces to the parser, ignoring what it reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    std::vector<std::string> args;
    std::size_t start = 0;
    // The <= keeps a final empty argument: "a\0" gives "a" and "", and empty input gives one empty
    // string.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    platform::CommandLine::Parse(args, error);
    return 0;
}
