#pragma once
// A shared library opened while the game runs rather than linked, so that the loader maps it
// and what it brings only when its feature starts, and its functions found by name.

#include <string>

namespace platform {

struct SharedLibrary {
    // Opens `soname`; nullptr when it cannot, with `failure` saying why: `whoNeedsIt` (say
    // "Sound needs"), the soname, and the loader's reason.
    static void* Open(const char* soname, const char* whoNeedsIt, std::string& failure);
    static void Close(void* library);

    // Points `function` at the library's symbol `name`; false when the library lacks it.
    template <typename Function>
    static bool Find(void* library, const char* name, Function& function) {
        function = reinterpret_cast<Function>(Symbol(library, name));
        return function != nullptr;
    }

private:
    static void* Symbol(void* library, const char* name);
};

}  // namespace platform
