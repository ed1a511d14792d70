#pragma once
// Thrown by the SDL host when the machine has no display to show its window on (as opposed to
// a display that refused the window).

#include <stdexcept>
#include <string>

namespace platform {

class NoDisplayError final : public std::runtime_error {
public:
    explicit NoDisplayError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
