#pragma once
// Where a function was called from, for log lines that name the caller. The compiler builtins
// stand in for std::source_location, which not every toolchain the game builds with offers.

struct CallSite {
    const char* file = "";
    const char* function = "";
    int line = 0;

    // As a defaulted argument, the builtins are read where the call is written.
    static constexpr CallSite Here(const char* file = __builtin_FILE(),
                                   const char* function = __builtin_FUNCTION(),
                                   int line = __builtin_LINE()) {
        return {file, function, line};
    }
};
